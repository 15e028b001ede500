#pragma once
// A custom notification's page large, in a sheet, modal to the panel, over the panel, with a round close
// button in its top-right corner (Escape presses it). Standard content shows only the button.
#include "Kadro2PanelUI/Notifications/InAppNotification.h"

#include <QDialog>

#include <functional>

class QAbstractButton;

namespace kadro {

class CustomNotificationWebView;

class NotificationPageSheet final : public QDialog {
public:
    using OpenLink = std::function<void(const QUrl&)>;

    // The screen's visible frame less 80 each way, capped at 1280 × 760; 1360 × 820 less 80 without a screen.
    static QSize sheetSize(std::optional<QSize> visibleFrame);

    // `onClose` runs once however the sheet closes (its button, Escape, the owner).
    NotificationPageSheet(const InAppNotification& notification, OpenLink onOpenLink,
                          std::function<void()> onClose, QWidget* window);

    const InAppNotification& notification() const { return notification_; }
    QAbstractButton& closeButton() const { return *close_; }
    CustomNotificationWebView* page() const { return page_; }

protected:
    void done(int result) override;

private:
    InAppNotification notification_;
    std::function<void()> onClose_;
    QAbstractButton* close_;
    CustomNotificationWebView* page_ = nullptr;
};

} // namespace kadro
