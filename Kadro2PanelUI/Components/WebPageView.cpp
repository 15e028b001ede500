#include "Kadro2PanelUI/Components/WebPageView.h"

#include "Kadro2PanelUI/Components/WebEngineSandbox.h"
#include "Kadro2PanelUI/Platform/DesktopHandOff.h"
#include "KadroShared/Core/Utils/Log.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace kadro {

namespace {

// Chromium's code for a load that was aborted (a newer navigation, a stop): no failure.
constexpr int abortedLoad = -3;

// Schemes the page itself loads; any other address leaves the page only through the desktop gate.
bool isWebScheme(const QString& scheme) {
    return scheme == "http" || scheme == "https" || scheme == "about" || scheme == "data" || scheme == "blob" ||
           scheme == "file";
}

// Hands product links to the owner (after the navigation has been refused) and other schemes to the
// desktop gate, which lets only https and mailto through.
class WebPage : public QWebEnginePage {
public:
    WebPage(WebPageView::AppLinkHandler onAppLink, QObject* parent)
        : QWebEnginePage(parent), onAppLink_(std::move(onAppLink)) {
        // Unknown schemes come to acceptNavigationRequest, which never lets them through.
        settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
        connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
            divert(request.requestedUrl()); // no second view ever opens
        });
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        if (url.scheme() != WebPageView::appScheme && isWebScheme(url.scheme())) return true;
        divert(url);
        return false;
    }

private:
    void divert(const QUrl& url) {
        if (url.scheme() != WebPageView::appScheme) {
            if (url.isValid()) DesktopHandOff::open(url);
            return;
        }
        QMetaObject::invokeMethod(
            this, [this, url] { if (onAppLink_) onAppLink_(url); }, Qt::QueuedConnection);
    }

    WebPageView::AppLinkHandler onAppLink_;
};

} // namespace

bool WebPageView::canShowWebContent() {
    WebEngineSandbox::prepare();
    return QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts);
}

WebPageView::WebPageView(QUrl url, StateBinding state, AppLinkHandler onAppLink, QWidget* parent,
                         std::chrono::milliseconds timeout)
    : QWidget(parent), url_(std::move(url)), state_(std::move(state)), onAppLink_(std::move(onAppLink)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!canShowWebContent()) {
        Log::general().error("[Web] No web view: the host application did not enable shared OpenGL contexts");
        QMetaObject::invokeMethod(this, [this] { if (state_) state_(LoadState::failed); }, Qt::QueuedConnection);
        return;
    }

    webView_ = new QWebEngineView(this);
    auto* page = new WebPage([this](const QUrl& link) { if (onAppLink_) onAppLink_(link); }, webView_);
    webView_->setPage(page);
    layout->addWidget(webView_);

    timeout_ = new QTimer(this);
    timeout_->setSingleShot(true);
    timeout_->setInterval(timeout);
    connect(timeout_, &QTimer::timeout, this, [this] { timedOut(); });
    connect(page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) { loadingChanged(info); });
    timeout_->start();
    page->load(url_);
}

WebPageView::~WebPageView() {
    if (!webView_) return;
    webView_->page()->disconnect(this);
    webView_->page()->triggerAction(QWebEnginePage::Stop);
}

void WebPageView::loadingChanged(const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        timeout_->start();
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        timeout_->stop(); // aborted: no failure
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        timeout_->stop();
        if (state_) state_(LoadState::loaded);
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        timeout_->stop();
        if (info.errorCode() != abortedLoad) fail(info.errorString());
        break;
    }
}

void WebPageView::timedOut() {
    webView_->page()->triggerAction(QWebEnginePage::Stop); // reported as stopped, which is no failure
    fail(QString("The page did not answer within %1 seconds.")
             .arg(std::chrono::duration<double>(timeout_->intervalAsDuration()).count()));
}

void WebPageView::fail(const QString& description) {
    Log::general().error(failurePrefix + description.toStdString());
    if (state_) state_(LoadState::failed);
}

} // namespace kadro
