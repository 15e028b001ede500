#pragma once
// A custom notification's page in a web view of its own off-the-record profile. Our script, in its own
// world, reports the page's height and its clicks over a web channel ("kdNotification"); no navigation
// ever happens inside the page: a user's click on a link hands the link's address to `onOpenLink`, a
// click elsewhere the page's click address (when it has one), and a request for a new window its
// address. Markdown pages run with the page's own JavaScript off. The page reloads only when the custom
// content changes by value.
#include "Kadro2PanelUI/Notifications/InAppNotification.h"

#include <QWidget>

#include <functional>

class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;

namespace kadro {

class CustomNotificationWebView final : public QWidget {
public:
    using OpenLink = std::function<void(const QUrl&)>;
    using ContentHeight = std::function<void(double)>;
    static constexpr const char* handlerName = "kdNotification";

    CustomNotificationWebView(const InAppNotification::Custom& custom, double zoom, OpenLink onOpenLink,
                              ContentHeight onContentHeight, QWidget* parent = nullptr);
    ~CustomNotificationWebView() override;

    // New inputs: the actions always, the zoom when it differs, the page only when `custom` differs.
    void update(const InAppNotification::Custom& custom, double zoom, OpenLink onOpenLink,
                ContentHeight onContentHeight);

    // The view, or none where web content cannot be shown.
    QWebEngineView* webView() const { return view_; }
    const std::optional<InAppNotification::Custom>& loadedCustom() const { return loadedCustom_; }
    // How many documents were handed to the view.
    int loads() const { return loads_; }

    static QString pageScript(bool clickable);
    // One message of our script.
    void receive(const QVariantMap& message);

private:
    void load(const InAppNotification::Custom& custom);

    QWebEngineProfile* profile_ = nullptr;
    QWebEngineView* view_ = nullptr;
    QWebChannel* channel_ = nullptr;
    QObject* bridge_ = nullptr;
    OpenLink onOpenLink_;
    ContentHeight onContentHeight_;
    std::optional<InAppNotification::Custom> loadedCustom_;
    int loads_ = 0;
};

} // namespace kadro
