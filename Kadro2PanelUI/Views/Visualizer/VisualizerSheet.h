#pragma once
// A sheet, modal to the window below, that shows one dialog body; Escape, or the window closing, runs its cancel.
#include <QDialog>

#include <functional>

namespace kadro {

class VisualizerSheet : public QDialog {
public:
    VisualizerSheet(QWidget* parent, std::function<void()> onCancel);

    // Shows `body` as the whole sheet.
    void setBody(QWidget* body);
    void reject() override;

private:
    std::function<void()> onCancel_;
};

} // namespace kadro
