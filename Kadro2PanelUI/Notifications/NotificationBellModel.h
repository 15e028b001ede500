#pragma once
// The bell's state: the popover, the big page sheet and the last-seen mark from just before the
// popover opened (the list marks what was new before the press). Main thread only.
#include "Kadro2PanelUI/Notifications/InAppNotificationsManaging.h"

#include <QSizeF>

#include <functional>

namespace kadro {

class NotificationBellModel final : public ObservableObject {
public:
    using AvailableSize = std::function<QSizeF()>;
    using OpenLink = std::function<void(const QUrl&)>;
    enum class PopoverContent { none, list, content };

    NotificationBellModel(InAppNotificationsManaging& store, AvailableSize availableSize, OpenLink onOpenLink,
                          bool opensPagesBig);

    InAppNotificationsManaging& store() const { return store_; }
    bool opensPagesBig() const { return opensPagesBig_; }
    bool isEnabled() const { return store_.current().has_value(); }
    bool showsBadge() const { return store_.hasUnread(); }
    QString accessibleName() const { return store_.hasUnread() ? "What's new, unread" : "What's new"; }

    bool isShowingPopover() const { return isShowingPopover_; }
    const std::optional<InAppNotification>& bigPage() const { return bigPage_; }
    std::int64_t seenBeforeOpening() const { return seenBeforeOpening_; }

    // What the popover shows, built anew on each redraw.
    std::vector<InAppNotification> listed() const;
    PopoverContent popoverContent() const;
    QSizeF space() const;

    void press();
    // The platform closed the popover (a click outside it).
    void popoverClosed() { setShowingPopover(false); }
    void openLink(const QUrl& url);
    void openPage(const InAppNotification& notification);
    void remove(const InAppNotification& notification);
    // The sheet's link, and any closing of the sheet.
    void openLinkFromPage(const QUrl& url);
    void closePage();

private:
    void setShowingPopover(bool showing);

    InAppNotificationsManaging& store_;
    AvailableSize availableSize_;
    OpenLink onOpenLink_;
    bool opensPagesBig_;
    bool isShowingPopover_ = false;
    std::optional<InAppNotification> bigPage_;
    std::int64_t seenBeforeOpening_ = 0;
};

} // namespace kadro
