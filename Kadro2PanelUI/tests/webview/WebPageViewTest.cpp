// The web page view against a loopback server, read through the page's own script.
#include "Kadro2PanelUI/Components/WebPageView.h"
#include "Kadro2PanelUI/Components/WebEngineSandbox.h"

#include "Kadro2PanelUI/tests/DesktopReceiver.h"
#include "KadroShared/Testing/LogCapture.h"

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

using kadro::WebEngineSandbox;
using kadro::WebPageView;
using kadro::testing::DesktopReceiver;
using kadro::testing::LogCapture;
using State = WebPageView::LoadState;
using namespace std::chrono_literals;

namespace {

// Opens pages from a small HTTP server on its own thread and checks how the web page view reports
// loading and where it sends links. FixtureServer serves this page, a second one and a slow one;
// Owner holds the view and records each state and application link it reports. Tests wait for a
// state, click links by script and compare the records. The server is declared before the owner in
// each test that uses both, so the view is gone before the server stops.
constexpr const char* fixturePage = R"(<!doctype html><html><head><title>Fixture</title></head><body>
<a id="app" href="kadro://open/tour?step=2">app</a>
<a id="web" href="https://example.test/docs" target="_blank">web</a>
<a id="mail" href="mailto:help@example.test" target="_blank">mail</a>
<a id="file" href="file:///etc/passwd" target="_blank">file</a>
<a id="local" href="file:///etc/passwd">local</a>
<a id="appblank" href="kadro://skip" target="_blank">skip</a>
<a id="other" href="ftp-like-app:open">other</a>
</body></html>)";

// A loopback web server: "/" the fixture page, "/second" another, "/silent" answers only after a while.
class FixtureServer {
public:
    FixtureServer() {
        server_.Get("/", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(fixturePage, "text/html");
        });
        server_.Get("/second", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<title>Second</title>", "text/html");
        });
        server_.Get("/silent", [this](const httplib::Request&, httplib::Response& response) {
            // Holds the answer back for at most 50 * 100 ms = 5 s. The flag is read on a server
            // thread and set on the test's thread, so it is atomic, and it ends the wait early
            // when the server is destroyed.
            for (int i = 0; i < 50 && !stopping_; ++i) std::this_thread::sleep_for(100ms);
            response.set_content("late", "text/plain");
        });
        // The port is bound before the thread starts, so port_ is known by the time url() can be
        // called. The constructor then waits until the server is running, so a test can neither
        // connect nor stop it too early.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~FixtureServer() {
        // The flag comes first so that a waiting "/silent" handler can return; otherwise the
        // shutdown could wait for it. The join must come last, as destroying a thread that is
        // still joinable ends the program.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    QUrl url(const QString& path) const { return QUrl(QString("http://127.0.0.1:%1%2").arg(port_).arg(path)); }

private:
    httplib::Server server_;
    std::atomic<bool> stopping_ = false;
    int port_ = 0;
    std::thread thread_;
};

// A shown web page view with the owner's state and its application links.
struct Owner {
    State state = State::loading;
    // Holds only what the view reports. The initial loading state is set by the owner itself, so a
    // plain successful load leaves exactly one entry.
    std::vector<State> writes;
    QList<QUrl> appLinks;
    // Declared last and so destroyed first, because its callbacks write to the members above.
    std::unique_ptr<WebPageView> view;

    explicit Owner(const QUrl& url, std::chrono::milliseconds timeout = WebPageView::defaultTimeout) {
        view = std::make_unique<WebPageView>(
            url, [this](State s) { state = s, writes.push_back(s); }, [this](const QUrl& link) { appLinks.append(link); },
            nullptr, timeout);
        view->resize(640, 480);
        view->show();
    }
    bool waitFor(State wanted) { return QTest::qWaitFor([&] { return state == wanted; }, 30000); }

    // Runs in the page's own script world, as no other world is given, and blocks until the answer
    // comes. It needs an existing web view.
    QVariant script(const QString& source) {
        QVariant result;
        bool done = false;
        view->webView()->page()->runJavaScript(source, [&](const QVariant& value) { result = value, done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 30000)) << source.toStdString();
        return result;
    }
};

TEST(WebPageView, ALoadedPageSetsLoadedOnce) {
    FixtureServer server;
    Owner owner(server.url("/"));
    EXPECT_EQ(owner.state, State::loading);
    ASSERT_TRUE(owner.waitFor(State::loaded));
    EXPECT_EQ(owner.script("document.title").toString(), "Fixture");
    EXPECT_EQ(owner.writes, std::vector<State>{State::loaded});
}

TEST(WebPageView, ARefusedOrSilentServerFailsWithOneLine) {
    FixtureServer server;
    // The server lives only inside the lambda, so the returned address points to a port that has
    // just been closed.
    const QUrl refused = [] {
        FixtureServer gone;
        return gone.url("/");
    }();
    // The closed port must fail on the connection, long before its 30 s limit. The silent page
    // would answer only after 5 s, so there the 500 ms limit fails it. The log is new for each
    // case, so each must give exactly one line.
    for (const auto& [url, timeout] : {std::pair{refused, 30000ms}, std::pair{server.url("/silent"), 500ms}}) {
        LogCapture log;
        Owner owner(url, timeout);
        ASSERT_TRUE(owner.waitFor(State::failed)) << url.toString().toStdString();
        QTest::qWait(300); // a late report of the stopped load would come now
        EXPECT_EQ(owner.writes, std::vector<State>{State::failed}) << url.toString().toStdString();
        EXPECT_EQ(log.messages(WebPageView::failurePrefix).size(), 1u) << url.toString().toStdString();
    }
}

TEST(WebPageView, LinksOfTheProductGoToTheOwnerAndNewWindowsToTheDesktop) {
    FixtureServer server;
    // The receiver also takes file and kadro addresses, so one that wrongly left the view would
    // show up in its list.
    DesktopReceiver desktop{"https", "mailto", "file", "kadro"};
    LogCapture log;
    Owner owner(server.url("/"));
    ASSERT_TRUE(owner.waitFor(State::loaded));

    owner.script("document.getElementById('app').click()");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !owner.appLinks.isEmpty(); }, 10000));
    owner.script("document.getElementById('web').click()");
    owner.script("document.getElementById('mail').click()");
    owner.script("document.getElementById('file').click()");
    owner.script("document.getElementById('local').click()");
    owner.script("document.getElementById('appblank').click()");
    owner.script("document.getElementById('other').click()");
    // Of the seven links, two go to the owner and two to the desktop, which is what this waits
    // for. The pause after it gives the other three time to turn up where they should not.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.opened.size() >= 2 && owner.appLinks.size() >= 2; }, 10000));
    QTest::qWait(500);

    EXPECT_EQ(owner.appLinks, (QList<QUrl>{QUrl("kadro://open/tour?step=2"), QUrl("kadro://skip")}));
    EXPECT_EQ(desktop.opened, (QList<QUrl>{QUrl("https://example.test/docs"), QUrl("mailto:help@example.test")}));
    // The file addresses never leave the page (the engine refuses local files to a web page); the other
    // scheme reaches the desktop gate and is refused there.
    EXPECT_EQ(log.messages("[Desktop] Refused").size(), 1u);
    EXPECT_EQ(owner.script("location.href").toUrl(), server.url("/")) << "the page stays";
    EXPECT_EQ(owner.writes, std::vector<State>{State::loaded});
    EXPECT_EQ(owner.view->findChildren<QWebEngineView*>().size(), 1) << "no second view";
}

TEST(WebPageView, ALaterAddressDoesNotReload) {
    FixtureServer server;
    Owner owner(server.url("/"));
    ASSERT_TRUE(owner.waitFor(State::loaded));
    // The new address is stored but not loaded: url() returns it while the title stays "Fixture"
    // and not "Second".
    owner.view->setUrl(server.url("/second"));
    QTest::qWait(500);
    EXPECT_EQ(owner.view->url(), server.url("/second"));
    EXPECT_EQ(owner.script("document.title").toString(), "Fixture");
    EXPECT_EQ(owner.writes, std::vector<State>{State::loaded});
}

TEST(WebPageView, WithoutSharedContextsNoWebViewIsMade) {
    // Switched off only while the view is built and put back before the checks, so that later
    // tests can make web views again.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, false);
    LogCapture log;
    Owner owner(QUrl("http://127.0.0.1:9/"));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    EXPECT_EQ(owner.view->webView(), nullptr);
    ASSERT_TRUE(owner.waitFor(State::failed));
    EXPECT_EQ(log.messages("[Web] No web view").size(), 1u);
}

// As root the browser needs its sandbox switch, unless the environment already gives it one way or
// the other.
TEST(WebPageView, TheSandboxSwitchIsSetOnlyForRootWithoutOne) {
    struct Case {
        unsigned uid;
        const char* disable;
        const char* flags;
        bool switched;
    };
    // Root with no flags or with an unrelated one such as --disable-gpu needs the switch. A
    // disable value of "1", a --no-sandbox already among the flags, or a user ID of 1000 each
    // makes it unnecessary. The values are passed in, so the test need not run as root.
    for (const auto& c : {Case{0, "", "", true}, Case{0, "", "--disable-gpu", true}, Case{0, "1", "", false},
                          Case{0, "", "--disable-gpu --no-sandbox", false}, Case{1000, "", "", false}})
        EXPECT_EQ(WebEngineSandbox::needsSwitch(c.uid, c.disable, c.flags), c.switched)
            << c.uid << " '" << c.disable << "' '" << c.flags << "'";
}

} // namespace
