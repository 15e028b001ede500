#pragma once
// The workflow sheet: its reject (Escape) and close ask to leave; only a route change closes it. Like a
// sheet it hangs from the panel's top edge, below the host window's title row and tool bar, centred on
// the panel, no wider than the host window, and follows the host window as it moves or resizes.
#include <QDialog>
#include <QPointer>

#include <functional>

namespace kadro {

class PanelWorkflowSheet final : public QDialog {
public:
    static constexpr int sheetWidth = 1280;
    static constexpr int sheetHeight = 760;
    // The sheet narrows to a host window narrower than its width but at least this wide.
    static constexpr int sheetMinimumWidth = 700;

    PanelWorkflowSheet(QWidget* parent, std::function<void()> requestLeave);
    void reject() override { requestLeave_(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void place();
    void fitWidth(const QWidget& host);

    std::function<void()> requestLeave_;
    QPointer<QWidget> followed_;
};

} // namespace kadro
