#include "Kadro2PanelUI/Shell/PanelCloseHook.h"

#include "Kadro2PanelUI/Shell/PanelHostingWidgetBase.h"

#include <QEvent>
#include <QObject>

namespace kadro {

namespace {

// Watches one widget's show events and registers the close action at each.
class PanelCloseFilter final : public QObject {
public:
    PanelCloseFilter(QWidget* widget, std::string id, std::function<void()> action)
        : QObject(widget), widget_(widget), id_(std::move(id)), action_(std::move(action)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Show)
            PanelHostingWidgetBase::closingOf(widget_)->onClose(id_, action_);
        return false;
    }

private:
    QWidget* widget_;
    std::string id_;
    std::function<void()> action_;
};

} // namespace

void onPanelClose(QWidget* widget, std::function<void()> action, std::optional<std::string> id,
                  std::source_location site) {
    auto key = id ? std::move(*id) : quillon::PanelCloseRegistry::callSiteKey(site);
    // A widget on screen already counts as shown now.
    if (widget->isVisible()) PanelHostingWidgetBase::closingOf(widget)->onClose(key, action);
    widget->installEventFilter(new PanelCloseFilter(widget, std::move(key), std::move(action)));
}

} // namespace kadro
