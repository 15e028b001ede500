/*
 * Shows a custom notification as a web page and reports its height, link clicks and clicks on the
 * notification to the owner's callbacks. load() builds the document and an injected script; the
 * script posts messages over a web channel to the bridge, which passes them to receive(). The
 * script and channel live in a separate script world, apart from the page's own code. Navigation
 * is refused except for the document that load() announces, so links leave through onOpenLink_.
 * Where web content cannot be shown, view_ stays null and the widget stays empty.
 */
#include "Kadro2PanelUI/Notifications/CustomNotificationWebView.h"

#include "Kadro2PanelUI/Components/WebPageView.h"
#include "Kadro2PanelUI/Notifications/NotificationPageDocument.h"
#include "Kadro2PanelUI/Notifications/PanelNotifications.h"
#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QFile>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace kadro {

namespace {

// What the channel gives our script: one call that posts a message.
class ScriptBridge final : public QObject {
    Q_OBJECT
public:
    explicit ScriptBridge(CustomNotificationWebView& view) : QObject(&view), view_(view) {}
    Q_INVOKABLE void postMessage(const QVariantMap& message) { view_.receive(message); }

private:
    CustomNotificationWebView& view_;
};

// Lets only our own document load: every other navigation is cancelled.
class NotificationPage final : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    // A permit for one load: load() sets it and the navigation it starts uses it up.
    bool expectsDocument = false;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (url.isEmpty() || url.scheme() == "about") return true;
        // setHtml() arrives as a data: URL. The exchange stands last so that a subframe or another
        // scheme does not spend the permit; a second data: navigation is refused.
        if (url.scheme() == "data" && isMainFrame && std::exchange(expectsDocument, false)) return true;
        return false;
    }
};

// Read once per process. A failed open gives an empty string, which is kept as well.
const QString& webChannelScript() {
    static const QString source = [] {
        QFile file(":/qtwebchannel/qwebchannel.js");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return source;
}

// The panel is drawn in the dark appearance, and the web engine does not tell its pages so: a Markdown
// page's light-or-dark colours (Canvas, CanvasText) resolve to the dark ones. HTML pages stay as sent.
const char* const darkMarkdownScript = "document.documentElement.style.colorScheme = 'dark';\n";

} // namespace

QString CustomNotificationWebView::pageScript(bool clickable) {
    // The body's rectangle leaves out its margins, so they are added: 120.4 with margins of 8 and
    // 8 gives 136.4, posted as 137. The click listener runs in the capture phase, ahead of the
    // page's handlers on inner elements. A link wins over the notification's own click, and a link
    // click made by script is stopped but not posted.
    return QString(R"JS((function () {
  var clickable = %1;
  function start(handler) {
    function post(message) { handler.postMessage(message); }
    function measure() {
      if (!document.body) return;
      var style = getComputedStyle(document.body);
      var height = document.body.getBoundingClientRect().height +
          (parseFloat(style.marginTop) || 0) + (parseFloat(style.marginBottom) || 0);
      post({kind: "height", value: Math.ceil(height)});
    }
    measure();
    window.addEventListener("load", measure);
    if (window.ResizeObserver && document.body) new ResizeObserver(measure).observe(document.body);
    document.addEventListener("click", function (event) {
      var link = event.target && event.target.closest ? event.target.closest("a[href]") : null;
      if (link) {
        event.preventDefault();
        if (event.isTrusted) post({kind: "link", href: link.href});
        return;
      }
      if (clickable) post({kind: "click"});
    }, true);
    if (clickable) document.documentElement.style.cursor = "pointer";
  }
  new QWebChannel(qt.webChannelTransport, function (channel) { start(channel.objects.%2); });
})();)JS")
        .arg(clickable ? "true" : "false", handlerName);
}

CustomNotificationWebView::CustomNotificationWebView(const InAppNotification::Custom& custom, double zoom,
                                                     OpenLink onOpenLink, ContentHeight onContentHeight,
                                                     QWidget* parent)
    : QWidget(parent), onOpenLink_(std::move(onOpenLink)), onContentHeight_(std::move(onContentHeight)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!WebPageView::canShowWebContent()) return;
    profile_ = new QWebEngineProfile(this); // no storage name: off the record
    auto* page = new NotificationPage(profile_, this);
    page->setBackgroundColor(PanelColors::darkPalette().color(QPalette::Window));
    bridge_ = new ScriptBridge(*this);
    channel_ = new QWebChannel(this);
    // The name must match the one pageScript() looks up in channel.objects.
    channel_->registerObject(handlerName, bridge_);
    // Must be the same world as the injected script's, or the script finds no transport.
    page->setWebChannel(channel_, QWebEngineScript::ApplicationWorld);
    // No window is created for the request; its address goes to the callback, which is read at
    // call time because update() may replace it.
    connect(page, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        if (!request.requestedUrl().isEmpty() && onOpenLink_) onOpenLink_(request.requestedUrl());
    });
    view_ = new QWebEngineView(this);
    view_->setPage(page);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(view_);
    view_->setZoomFactor(zoom);
    load(custom);
}

CustomNotificationWebView::~CustomNotificationWebView() {
    if (channel_ && bridge_) channel_->deregisterObject(bridge_);
    if (view_) {
        // Qt needs a profile to outlive its pages. Left to QObject, the children would go in
        // creation order, the profile first.
        auto* page = view_->page();
        view_->setPage(nullptr);
        delete page; // before its profile
    }
}

void CustomNotificationWebView::update(const InAppNotification::Custom& custom, double zoom,
                                       OpenLink onOpenLink, ContentHeight onContentHeight) {
    // Replaced even when the content is unchanged, so later messages reach the new owner
    // callbacks.
    onOpenLink_ = std::move(onOpenLink);
    onContentHeight_ = std::move(onContentHeight);
    if (!view_) return;
    if (view_->zoomFactor() != zoom) view_->setZoomFactor(zoom);
    // Equal content is not loaded again, which keeps the page as it stands.
    if (loadedCustom_ != custom) load(custom);
}

void CustomNotificationWebView::load(const InAppNotification::Custom& custom) {
    // Recorded before the size check, so an oversized notification is not retried and logged at
    // each update. receive() also takes the click address from here.
    loadedCustom_ = custom;
    auto* page = static_cast<NotificationPage*>(view_->page());
    auto* scripts = &page->scripts();
    // Scripts stay with the page across loads; without this the previous one would run too, with
    // its old clickable flag.
    scripts->clear();
    QWebEngineScript script;
    script.setName("kdNotification");
    const bool markdown = custom.format == InAppNotification::CustomFormat::markdown;
    // The channel library comes first because pageScript() uses the QWebChannel it defines.
    script.setSourceCode(webChannelScript() + "\n" + (markdown ? darkMarkdownScript : "") +
                         pageScript(custom.clickURL.has_value()));
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    scripts->insert(script);
    // Turns off the Markdown page's own scripts only; the setting covers the main world, so the
    // injected script still runs.
    page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, !markdown);
    const QString document = NotificationPageDocument::of(custom);
    // Counted in UTF-8, not in QString's units: "é" is one unit but two bytes. A page of exactly
    // maxBytes passes.
    const qsizetype bytes = document.toUtf8().size();
    if (bytes > NotificationPageDocument::maxBytes) {
        PanelNotifications::notificationsLog().error("notifications: a page of " + std::to_string(bytes) +
                                                     " bytes is too large to show");
        return;
    }
    // Set before setHtml(), whose navigation request looks for it.
    page->expectsDocument = true;
    ++loads_;
    page->setHtml(document, QUrl());
}

void CustomNotificationWebView::receive(const QVariantMap& message) {
    const QString kind = message.value("kind").toString();
    if (kind == "height") {
        const QVariant value = message.value("value");
        bool isNumber = false;
        const double height = value.typeId() == QMetaType::QString ? 0 : value.toDouble(&isNumber);
        if (isNumber && height > 0 && onContentHeight_) onContentHeight_(height);
    } else if (kind == "click") {
        // The address comes from the notification itself, not from the message.
        if (loadedCustom_ && loadedCustom_->clickURL && onOpenLink_) onOpenLink_(*loadedCustom_->clickURL);
    } else if (kind == "link") {
        // Strict parsing makes a malformed address invalid instead of repairing it, and it is then
        // dropped.
        const QUrl address(message.value("href").toString(), QUrl::StrictMode);
        if (address.isValid() && !address.isEmpty() && onOpenLink_) onOpenLink_(address);
    }
}

} // namespace kadro

#include "CustomNotificationWebView.moc"
