#pragma once
// One window of the plug-in host stand-in: a title row with close, minimise and zoom buttons
// ("kadro.window.close", ".minimise", ".zoom"), a tool bar, and a 342 x 765 container holding one panel
// view, or the text that says why there is none. The window deletes its view when it closes.
#include <QPointer>
#include <QWidget>

class QLabel;
class QToolBar;
class QVBoxLayout;

namespace standin {

class HostWindow final : public QWidget {
public:
    static constexpr int containerWidth = 342;
    static constexpr int containerHeight = 765;

    explicit HostWindow(const QString& title, QWidget* parent = nullptr);

    // Where the window of instance `index` (from 0) goes in `available`: side by side while they fit,
    // then stepped down and across, so no window hides another whole.
    static QPoint placement(int index, QSize window, QRect available);
    ~HostWindow() override;

    // Takes the view; a view shown before is deleted.
    void showPanel(QWidget* view);
    // The text in the panel's place.
    void showFailure(const QString& text);
    // Deletes the view now (the host releasing its view controller).
    void releasePanel();

    QWidget* panel() const { return panel_; }
    QWidget* container() const { return container_; }
    QToolBar* toolBar() const { return toolBar_; }
    QString failureText() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* container_;
    QVBoxLayout* containerLayout_;
    QToolBar* toolBar_;
    QLabel* failure_ = nullptr;
    QPointer<QWidget> panel_;
};

} // namespace standin
