#pragma once
// An invisible view behind a popover's menu that gives its search field the keyboard focus once the
// popover is shown: one queued attempt, which does nothing when the view is gone or holds no field.
#include <QWidget>

class QLineEdit;

namespace kadro {

class PanelSearchFocus final : public QWidget {
public:
    // Where the search goes: the nearest ancestor marked with this property, else the window.
    static constexpr const char* rootMark = "panelSearchFocusRoot";

    explicit PanelSearchFocus(QWidget* parent = nullptr);

    // The first editable text field in `view` or its children, depth first in their order; null when
    // there is none.
    static QLineEdit* editableField(QWidget* view);

protected:
    bool event(QEvent* event) override;

private:
    void attempt();
};

} // namespace kadro
