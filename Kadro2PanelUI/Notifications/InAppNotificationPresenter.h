#pragma once
// Applies the presenter to a content widget: refreshes when the content first comes on screen and when
// the host becomes active, and shows the store's presented popup as the overlay card over the window
// or as the page sheet.
#include "Kadro2PanelUI/Notifications/InAppNotificationPresenterModel.h"
#include "Kadro2PanelUI/Notifications/NotificationPageSheet.h"
#include "Kadro2PanelUI/Notifications/NotificationPopupOverlay.h"

#include "KadroShared/Core/Async/TaskHandle.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace kadro {

class QueuedRefresh;

class InAppNotificationPresenter final : public QObject {
public:
    using OpenLink = std::function<void(const QUrl&)>;

    // Owned by `content`.
    static InAppNotificationPresenter* apply(QWidget& content, InAppNotificationsManaging& store,
                                             bool canPresentPopup, OpenLink onOpenLink,
                                             std::shared_ptr<Clock> clock, bool showsCustomPopupsBig = true);
    ~InAppNotificationPresenter() override;

    InAppNotificationPresenterModel& model() { return model_; }
    void setCanPresentPopup(bool allowed) { model_.setCanPresentPopup(allowed); }
    NotificationPopupOverlay* overlay() const { return overlay_; }
    NotificationPageSheet* sheet() const { return sheet_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InAppNotificationPresenter(QWidget& content, InAppNotificationsManaging& store, bool canPresentPopup,
                               OpenLink onOpenLink, std::shared_ptr<Clock> clock, bool showsCustomPopupsBig);
    void storeChanged();
    void showPopup();

    QWidget& content_;
    InAppNotificationPresenterModel model_;
    OpenLink onOpenLink_;
    std::unique_ptr<QueuedRefresh> refresh_;
    std::optional<InAppNotification> lastCurrent_;
    QPointer<NotificationPopupOverlay> overlay_;
    QPointer<NotificationPageSheet> sheet_;
    TaskHandle launch_;
    bool launched_ = false;
};

} // namespace kadro
