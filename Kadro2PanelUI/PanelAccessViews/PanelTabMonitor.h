#pragma once
// Catches Tab and Shift-Tab for its owner while the window it sits in is active and the key is for
// that window; with Control, Alt or Meta held, or for any other window, the key passes untouched.
// Installed on the application while it lives.
#include <QPointer>
#include <QWidget>

#include <functional>

namespace kadro {

class PanelTabMonitor final : public QObject {
public:
    // `onTab` gets true for Shift-Tab (backwards).
    using Handler = std::function<void(bool backward)>;

    PanelTabMonitor(QWidget& view, Handler onTab);
    ~PanelTabMonitor() override;

    void setHandler(Handler onTab) { onTab_ = std::move(onTab); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isForView(QObject* watched) const;

    QPointer<QWidget> view_;
    Handler onTab_;
};

} // namespace kadro
