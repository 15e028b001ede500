#pragma once
// Turns the Escape key into a leave or close request while the monitor's window is the active window and
// nothing else claims the key: not while an overlay (a dialog card) is up in that window, nor while a
// text is being edited there. An invisible widget of zero size; its event filter is the application's
// and always judges by the window the monitor is in now.
#include <QWidget>

#include <functional>

namespace kadro {

class PanelEscapeMonitor : public QWidget {
public:
    explicit PanelEscapeMonitor(std::function<void()> onEscape, QWidget* parent = nullptr);
    ~PanelEscapeMonitor() override;

    // The caller's latest handler.
    void setOnEscape(std::function<void()> onEscape) { onEscape_ = std::move(onEscape); }

    // Whether an Escape key aimed at `eventWindow` is this monitor's; if so the handler has run.
    bool take(QWidget* eventWindow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> onEscape_;
};

} // namespace kadro
