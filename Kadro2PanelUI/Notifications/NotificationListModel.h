#pragma once
// The bell's list: one row per notification with its unread mark, texts, tooltip and action line; a
// custom row opens its page through the caller or in place under "All notifications". It changes
// nothing in the store: links, pages and removals go back through its actions.
#include "Kadro2PanelUI/Notifications/InAppNotification.h"

#include "KadroShared/Core/Managers/ObservableObject.h"

#include <QSizeF>

#include <functional>

namespace kadro {

class NotificationListModel final : public ObservableObject {
public:
    using OpenLink = std::function<void(const QUrl&)>;
    using OpenPage = std::function<void(const InAppNotification&)>;
    using Dismiss = std::function<void(const InAppNotification&)>;

    static constexpr double widthCap = 320;
    static constexpr double backButtonHeight = 36;

    struct Row {
        InAppNotification notification;
        bool isCustom = false;
        bool isUnread = false;
        QString title; // custom: its title or empty
        QString body;  // custom: its summary or empty
        QString toolTip;
        QString accessibilityValue; // "Unread" or empty
        std::optional<QString> callToActionTitle;
    };

    NotificationListModel(std::int64_t unreadAbove, QSizeF space, OpenLink onOpenLink,
                          std::optional<OpenPage> onOpenPage, Dismiss onDismiss);

    void setNotifications(std::vector<InAppNotification> notifications);
    const std::vector<InAppNotification>& notifications() const { return notifications_; }
    std::vector<Row> rows() const;
    double listWidth() const;
    double textWidth() const;
    QSizeF space() const { return space_; }
    // The page in place gets the list's room less the back button's height.
    QSizeF pageSpace() const;

    const std::optional<InAppNotification>& openedPage() const { return openedPage_; }
    const std::optional<std::int64_t>& hoveredID() const { return hoveredID_; }

    // A custom row's press; standard rows do nothing.
    void open(const InAppNotification& notification);
    void back();
    void openCallToAction(const InAppNotification& notification);
    void dismiss(const InAppNotification& notification) { onDismiss_(notification); }
    void openLink(const QUrl& url) { onOpenLink_(url); }
    void pointerEntered(std::int64_t id);
    void pointerLeft(std::int64_t id);

private:
    std::vector<InAppNotification> notifications_;
    std::int64_t unreadAbove_;
    QSizeF space_;
    OpenLink onOpenLink_;
    std::optional<OpenPage> onOpenPage_;
    Dismiss onDismiss_;
    std::optional<InAppNotification> openedPage_;
    std::optional<std::int64_t> hoveredID_;
};

} // namespace kadro
