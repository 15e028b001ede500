#pragma once
// One web page inside the panel. The owner holds the load state (starting at loading); the view only
// ever writes loaded or failed into it. Links of the product's scheme are handed to the owner instead of
// being loaded, in the page or asking for a new window; other new windows, and addresses of schemes
// that are not the web's, go to the desktop (https and mailto only). No second view ever opens. The
// page is loaded once, when the view is made; a later address does not reload it.
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <functional>

class QTimer;
class QWebEngineLoadingInfo;
class QWebEngineView;

namespace kadro {

class WebPageView : public QWidget {
public:
    enum class LoadState { loading, loaded, failed };
    using StateBinding = std::function<void(LoadState)>;
    using AppLinkHandler = std::function<void(const QUrl&)>;

    static constexpr const char* appScheme = "kadro"; // compared as Qt gives it, after normalisation
    static constexpr std::chrono::milliseconds defaultTimeout{60000};
    static constexpr const char* failurePrefix = "Web page did not load: ";

    // Web content needs Qt::AA_ShareOpenGLContexts set before the application was made (it would bring
    // the host down otherwise). Without it no web view is made: one log line and the state fails. Every
    // web view asks first, so the browser's start is prepared here (WebEngineSandbox).
    static bool canShowWebContent();

    WebPageView(QUrl url, StateBinding state, AppLinkHandler onAppLink = {}, QWidget* parent = nullptr,
                std::chrono::milliseconds timeout = defaultTimeout);
    ~WebPageView() override; // stops any loading in progress

    const QUrl& url() const { return url_; }
    void setUrl(const QUrl& url) { url_ = url; } // kept only: the page is not reloaded
    QWebEngineView* webView() const { return webView_; }

private:
    void loadingChanged(const QWebEngineLoadingInfo& info);
    void timedOut();
    void fail(const QString& description);

    QUrl url_;
    StateBinding state_;
    AppLinkHandler onAppLink_;
    QWebEngineView* webView_ = nullptr;
    QTimer* timeout_ = nullptr;
};

} // namespace kadro
