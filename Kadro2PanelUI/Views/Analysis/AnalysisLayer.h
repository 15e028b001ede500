#pragma once
// The layer that holds the analysis dialog over the visualiser: black at 0.6 over the whole area and a
// scroll view filling it, the dialog centred in it with 24 points above and below. The dialog is fitted
// to the view's height, so that its step card and footer stay in view and only its body scrolls.
class QWidget;

namespace kadro {

class AnalysisDialog;

class AnalysisLayer {
public:
    AnalysisLayer() = delete;

    static constexpr int padding = 24;

    // The layer, a child of `parent`, holding `dialog`.
    static QWidget* make(AnalysisDialog* dialog, QWidget* parent);
};

} // namespace kadro
