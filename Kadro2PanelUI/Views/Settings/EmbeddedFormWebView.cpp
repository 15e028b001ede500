/*
 * Builds the browser page for one form, loads its address and translates the engine's load signals
 * into calls on the model. The constructor sets up the style script, the signal connections and
 * the timer before it calls `load`, so the first load is already observed. Later loads come
 * through `update`, which compares the model's reload token with the one last served. A single
 * timer watches over whichever load is running.
 */
#include "Kadro2PanelUI/Views/Settings/EmbeddedFormWebView.h"

#include "Kadro2PanelUI/Components/WebPageView.h"
#include "Kadro2PanelUI/Platform/DesktopHandOff.h"
#include "Kadro2PanelUI/Views/Settings/EmbeddedFormModel.h"
#include "Kadro2PanelUI/Views/Settings/SettingsWindowStyle.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <cmath>

namespace kadro {
namespace {

// Chromium's code for an aborted load (a newer navigation, a stop): no failure.
constexpr int formAbortedLoad = -3;

// The forms' profile: cookies and storage kept on disk between openings of the pane. Lives as long as
// the application.
QWebEngineProfile& formsProfile() {
    // Made on the first call, which needs a running QApplication, as `qApp` becomes the parent.
    // Later calls return the same profile, so all forms share their cookies.
    static QWebEngineProfile* profile = [] {
        auto* made = new QWebEngineProfile(QStringLiteral("KadroForms"), qApp);
        made->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
        return made;
    }();
    return *profile;
}

} // namespace

QString EmbeddedFormWebView::windowBackgroundHex() {
    const QColor colour = SettingsWindowStyle::windowBackground().toRgb();
    if (!colour.isValid()) return QStringLiteral("#1e1e1e");
    // Scales a 0 to 1 component to a byte: 0.5 gives 127.5, rounds to 128 and prints as "80".
    auto channel = [](float value) { return int(std::round(value * 255)); };
    return QString::asprintf("#%02x%02x%02x", channel(colour.redF()), channel(colour.greenF()),
                             channel(colour.blueF()));
}

QString EmbeddedFormWebView::styleScript() {
    // The style goes in as the last child of the root element and uses `!important`, so the page's
    // own ordinary background rules do not win over it.
    return QStringLiteral("(function () {\n  var style = document.createElement('style');\n  style.textContent = "
                          "'html, body { background: ") +
           windowBackgroundHex() +
           QStringLiteral(" !important; color-scheme: dark; }';\n  document.documentElement.appendChild(style);\n"
                          "})();");
}

EmbeddedFormWebView::EmbeddedFormWebView(QUrl url, std::shared_ptr<EmbeddedFormModel> model, QWidget* parent)
    : QWidget(parent), url_(std::move(url)), model_(std::move(model)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Leaves `webView_` and `timeout_` null, which is why `update` and the destructor test
    // `webView_` first. The failure is reported through the model like that of a real load.
    if (!WebPageView::canShowWebContent()) {
        model_->navigationFailed("Web content cannot be shown here.",
                                 "the host application did not enable shared OpenGL contexts", false);
        return;
    }
    webView_ = new QWebEngineView(this);
    // The page is a child of the view and goes with it, while the shared profile stays; a profile
    // must outlive its pages.
    auto* page = new QWebEnginePage(&formsProfile(), webView_);
    QWebEngineScript script;
    script.setName(QStringLiteral("kadro-form-style"));
    // At document creation the document has no root element yet here; the form is hidden until it has
    // loaded, so the style applies before it shows.
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setRunsOnSubFrames(false);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setSourceCode(styleScript());
    page->scripts().insert(script);
    page->setBackgroundColor(SettingsWindowStyle::windowBackground());
    connect(page, &QWebEnginePage::newWindowRequested, this, [](QWebEngineNewWindowRequest& request) {
        if (request.requestedUrl().isValid()) DesktopHandOff::open(request.requestedUrl());
    });
    connect(page, &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) { loadingChanged(info); });
    webView_->setPage(page);
    layout->addWidget(webView_);

    timeout_ = new QTimer(this);
    timeout_->setSingleShot(true);
    timeout_->setInterval(timeout);
    // Stopping may make the engine report an aborted load. That counts as cancelled, so it does
    // not replace the timeout message set here.
    connect(timeout_, &QTimer::timeout, this, [this] {
        webView_->page()->triggerAction(QWebEnginePage::Stop);
        model_->navigationFailed("The request timed out.", "the request timed out after 60 s", false);
    });
    load();
}

EmbeddedFormWebView::~EmbeddedFormWebView() {
    if (!webView_) return;
    // Disconnected before the stop, so that signals it causes cannot reach this object while it is
    // being destroyed. The view itself is a child and is deleted later, by the QWidget destructor.
    webView_->page()->disconnect(this);
    webView_->page()->triggerAction(QWebEnginePage::Stop);
}

void EmbeddedFormWebView::update() {
    // Can be called on every model change: with token 0 served, nothing happens until a retry
    // raises it to 1, and then one load starts.
    if (!webView_ || servedToken_ == model_->reloadToken()) return;
    load();
}

void EmbeddedFormWebView::load() {
    servedToken_ = model_->reloadToken();
    // Started here as well as on the start signal, so a load that never reports a start still
    // times out.
    timeout_->start();
    webView_->page()->load(url_);
}

void EmbeddedFormWebView::loadingChanged(const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        // Starts the 60 seconds afresh for each navigation, including links followed inside the
        // form.
        timeout_->start();
        model_->navigationStarted();
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        timeout_->stop();
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        timeout_->stop();
        model_->navigationFinished();
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        timeout_->stop();
        model_->navigationFailed(info.errorString().toStdString(),
                                 QStringLiteral("%1 (%2, %3)")
                                     .arg(info.errorString(), info.url().toString())
                                     .arg(info.errorCode())
                                     .toStdString(),
                                 info.errorCode() == formAbortedLoad);
        break;
    }
}

} // namespace kadro
