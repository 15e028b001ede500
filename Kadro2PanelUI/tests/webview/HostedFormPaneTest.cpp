// The hosted form pane: its model's states, and the pane over a loopback form service, read through
// runJavaScript (offscreen grabs of web content are blank).
#include "Kadro2PanelUI/Views/Settings/EmbeddedFormModel.h"
#include "Kadro2PanelUI/Views/Settings/EmbeddedFormWebView.h"
#include "Kadro2PanelUI/Views/Settings/HostedFormSettingsPane.h"
#include "Kadro2PanelUI/tests/FakeWebService.h"

#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace kadro {
namespace {

using namespace kadro::testing;

// Checks the hosted form first as a bare state model and then as a pane that loads from a local
// web service. The model is told of navigation events and derives from them whether the form, the
// spinner or a failure shows; the pane tests check that its widgets follow. A retry ties the two
// together, as it raises the model's reload token and the web view reports which token it has
// served. ShownPane holds a visible pane in a scratch home folder and waits until the model and
// the widgets agree.
TEST(EmbeddedFormModel, StatesOfLoadingFailingAndRetrying) {
    EmbeddedFormModel model(QUrl("https://forms.example/bug"));
    EXPECT_FALSE(model.showsForm());
    EXPECT_FALSE(model.showsSpinner()) << "nothing before the first navigation";
    model.navigationStarted();
    EXPECT_TRUE(model.showsSpinner());
    model.navigationFailed("cancelled", "cancelled", true);
    EXPECT_TRUE(model.isLoading()) << "a cancelled load is no failure";
    model.navigationFinished();
    EXPECT_TRUE(model.showsForm());
    EXPECT_FALSE(model.showsSpinner());

    LogCapture log;
    model.navigationStarted();
    // The first text is what the user sees as the failure and the second, with the network error,
    // is what goes to the log. False marks a real failure, where true above left the model
    // loading.
    model.navigationFailed("Offline", "Offline (net::ERR_INTERNET_DISCONNECTED)", false);
    EXPECT_EQ(model.failure(), "Offline");
    EXPECT_TRUE(model.hasLoaded()) << "the failure shows over the form";
    EXPECT_FALSE(model.showsSpinner());
    EXPECT_EQ(log.messages(EmbeddedFormModel::failureLog),
              std::vector<std::string>{"Settings form failed to load: Offline (net::ERR_INTERNET_DISCONNECTED)"});

    // Clears the failure and also the loaded state, so the old form no longer counts as shown, and
    // raises the token that asks for a new load.
    model.retry();
    EXPECT_EQ(model.failure(), std::nullopt);
    EXPECT_FALSE(model.hasLoaded());
    EXPECT_EQ(model.reloadToken(), 1);

    // A model without a usable address starts out failed, with no navigation at all, and offers no
    // retry because there is nothing to load.
    EmbeddedFormModel invalid(EmbeddedFormModel::parsed(""));
    EXPECT_EQ(invalid.url(), std::nullopt);
    EXPECT_EQ(invalid.failure(), EmbeddedFormModel::invalidAddress);
    EXPECT_FALSE(invalid.canRetry());
    EXPECT_EQ(EmbeddedFormModel::parsed("not an address"), std::nullopt);
}

TEST(EmbeddedFormWebView, StyleScriptCarriesTheWindowBackground) {
    EXPECT_EQ(EmbeddedFormWebView::windowBackgroundHex(), "#1f1f1f");
    // Compared as exact text, line breaks included. The !important lets the window's background
    // win over a page's ordinary background rules.
    EXPECT_EQ(EmbeddedFormWebView::styleScript(),
              "(function () {\n  var style = document.createElement('style');\n  style.textContent = 'html, body { "
              "background: #1f1f1f !important; color-scheme: dark; }';\n  document.documentElement.appendChild(style);\n})();");
}

// The member order matters: the folder exists before HOME points to it, and HOME is set before the
// pane is built. Destruction runs the other way, so the pane goes while its home is still in
// place.
struct ShownPane {
    ScratchFolder home;
    ScopedEnvironment homeVariable{"HOME", home.path().c_str()};
    std::unique_ptr<HostedFormSettingsPane> pane;

    explicit ShownPane(const QString& address) : pane(std::make_unique<HostedFormSettingsPane>(address)) {
        pane->resize(640, 480);
        pane->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    }
    // Blocks until the script has answered. It needs a pane that has a web view, so it can't be
    // used on one built from an unusable address.
    QVariant run(const QString& script) {
        QVariant result;
        bool done = false;
        pane->webView()->webView()->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                                          [&](const QVariant& v) { result = v, done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000));
        return result;
    }
    // Waits for the model and for full opacity, since a loaded model alone doesn't prove that the
    // form can be seen yet.
    bool loaded() { return QTest::qWaitFor([&] { return pane->model().hasLoaded() && pane->formOpacity() == 1; }, 30000); }
    // Waits for the widget as well as the model, so that the checks that follow find the failure
    // column already shown.
    bool failed() { return QTest::qWaitFor([&] { return pane->model().failure() && !pane->failureColumn()->isHidden(); }, 30000); }
};

// What the pane asked for, without the browser's own icon request.
std::vector<std::string> formRequests(const FakeWebService& service) {
    std::vector<std::string> out;
    for (const auto& request : service.requests())
        if (request.target != "/favicon.ico") out.push_back(request.target);
    return out;
}

const std::string formPage = "<!doctype html><html><head><title>Report a bug</title></head><body><form id='f'>"
                             "<textarea name='what'></textarea></form></body></html>";

TEST(HostedFormSettingsPane, LoadsTheGivenAddressStyledForTheWindow) {
    FakeWebService service;
    // The 300 ms delay keeps the load open long enough for the spinner to be seen; an instant
    // answer could end the load before the test looks.
    service.set("/report?lang=en", {200, formPage, std::chrono::milliseconds(300), false, "text/html"});
    const QString address = QString::fromStdString(service.baseURL() + "/report?lang=en");
    ShownPane shown(address);
    EXPECT_TRUE(shown.pane->spinner()->isHidden()) << "nothing before the navigation starts";
    EXPECT_EQ(shown.pane->formOpacity(), 0);
    EXPECT_TRUE(shown.pane->webView()->isHidden()) << "no page surface over the pane before the form";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.pane->spinner()->isHidden(); }, 10000)) << "the slow form spins";
    EXPECT_TRUE(shown.pane->webView()->isHidden()) << "hidden while it loads";
    ASSERT_TRUE(shown.loaded());
    EXPECT_FALSE(shown.pane->webView()->isHidden());
    EXPECT_TRUE(shown.pane->spinner()->isHidden());
    EXPECT_TRUE(shown.pane->failureColumn()->isHidden());
    EXPECT_EQ(shown.run("document.title").toString(), "Report a bug");
    EXPECT_EQ(shown.run("location.href").toString(), address) << "the address as given";
    // Hex 1f is 1 * 16 + 15 = 31, so the window's #1f1f1f is read back as rgb(31, 31, 31). The
    // page sets no background itself, so the colour must come from the added style.
    EXPECT_EQ(shown.run("getComputedStyle(document.body).backgroundColor").toString(), "rgb(31, 31, 31)");
    EXPECT_EQ(shown.run("getComputedStyle(document.documentElement).colorScheme").toString(), "dark");
    EXPECT_EQ(formRequests(service), std::vector<std::string>{"/report?lang=en"}) << "nothing added";
}

TEST(HostedFormSettingsPane, ARefusedFormShowsTheFailureAndTryAgainLoadsAgain) {
    FakeWebService service;
    // With the last flag true the load fails although the status is 200.
    service.set("/feature", {200, "", std::chrono::milliseconds(0), true});
    LogCapture log;
    ShownPane shown(QString::fromStdString(service.baseURL() + "/feature"));
    ASSERT_TRUE(shown.failed());
    EXPECT_FALSE(shown.pane->failureText()->text().isEmpty());
    EXPECT_FALSE(shown.pane->tryAgain()->isHidden());
    EXPECT_EQ(shown.pane->formOpacity(), 0);
    EXPECT_TRUE(shown.pane->webView()->isHidden());
    EXPECT_EQ(log.messages(EmbeddedFormModel::failureLog).size(), 1u);

    // The answer is replaced before the click, because the click starts the next load of the same
    // address.
    service.set("/feature", {200, formPage, std::chrono::milliseconds(0), false, "text/html"});
    QTest::mouseClick(shown.pane->tryAgain(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.pane->failureColumn()->isHidden(); }, 5000));
    ASSERT_TRUE(shown.loaded());
    EXPECT_EQ(shown.run("document.forms.length").toInt(), 1);
    // One request for the failed load and one for the retry; a third would mean that the pane also
    // reloads by itself.
    EXPECT_EQ(formRequests(service), (std::vector<std::string>{"/feature", "/feature"}));
    // One retry raised the token to 1, and the view has now loaded for it.
    EXPECT_EQ(shown.pane->webView()->servedToken(), 1);
}

TEST(HostedFormSettingsPane, ClosedPortAndUnreadableAddress) {
    // Lets a real service find a free port and copies the address before the service is deleted,
    // which leaves a port that refuses connections.
    FakeWebService* gone = new FakeWebService;
    const std::string base = gone->baseURL();
    delete gone; // nothing listens there now
    ShownPane refused(QString::fromStdString(base + "/form"));
    ASSERT_TRUE(refused.failed());
    EXPECT_FALSE(refused.pane->tryAgain()->isHidden());

    // With no usable address the pane makes no web view and shows its failure straight away, so no
    // wait is needed.
    ShownPane invalid("");
    EXPECT_EQ(invalid.pane->webView(), nullptr);
    EXPECT_FALSE(invalid.pane->failureColumn()->isHidden());
    EXPECT_EQ(invalid.pane->failureText()->text(), EmbeddedFormModel::invalidAddress);
    EXPECT_TRUE(invalid.pane->tryAgain()->isHidden()) << "nothing to load again";
    EXPECT_TRUE(invalid.pane->spinner()->isHidden());
}

} // namespace
} // namespace kadro
