#pragma once
// One notification's content and nothing around it: standard content as title, body and call to
// action laid out for the bell's popover or the popup card; custom content as its web page, sized to
// the room given. Every link leaves through `onOpenLink`.
#include "Kadro2PanelUI/Notifications/InAppNotification.h"

#include <QSizeF>
#include <QWidget>

#include <functional>

namespace kadro {

class CustomNotificationWebView;
class HeightCappedScrollView;
class KadroCTAButton;

class NotificationContentView final : public QWidget {
public:
    enum class Placement { popover, popup };
    using OpenLink = std::function<void(const QUrl&)>;

    // The standard layout's figures per placement.
    struct StandardLayout {
        int inset;
        int widthCap;
        bool centred;
        int bodyLineSpacing;
        int gapAboveBody;
        int gapAboveCallToAction;
        static StandardLayout of(Placement placement);
    };
    // The body area's cap for an available height: at least 60.
    static double bodyCap(double availableHeight) { return std::max(60.0, availableHeight - 160); }

    NotificationContentView(const InAppNotification& notification, Placement placement, QSizeF space,
                            OpenLink onOpenLink, QWidget* parent = nullptr);

    const InAppNotification& notification() const { return notification_; }
    // Standard content's parts (none where not shown) and custom content's page.
    HeightCappedScrollView* bodyArea() const { return body_; }
    KadroCTAButton* callToAction() const { return callToAction_; }
    CustomNotificationWebView* page() const { return page_; }
    std::optional<double> measuredPageHeight() const { return contentHeight_; }

private:
    void buildStandard(const InAppNotification::Standard& standard, Placement placement, QSizeF space);
    void buildCustom(const InAppNotification::Custom& custom, QSizeF space);
    void fitPage();

    InAppNotification notification_;
    QSizeF space_;
    OpenLink onOpenLink_;
    HeightCappedScrollView* body_ = nullptr;
    KadroCTAButton* callToAction_ = nullptr;
    CustomNotificationWebView* page_ = nullptr;
    std::optional<double> contentHeight_;
};

} // namespace kadro
