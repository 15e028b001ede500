// A custom notification's page in web content offscreen: heights, clicks, links, script navigation,
// new windows, Markdown without page scripts, reloads. Read through runJavaScript in our own world.
#include "Kadro2PanelUI/Notifications/CustomNotificationWebView.h"
#include "Kadro2PanelUI/Notifications/NotificationPageDocument.h"
#include "Kadro2PanelUI/Notifications/PanelNotifications.h"
#include "Kadro2PanelUI/tests/DesktopReceiver.h"

#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace kadro;

namespace {

// Loads small notifications into a real web view and checks what comes back through its two
// callbacks, one for opened links and one for page heights. The page helper builds the content,
// and Shown owns the view and records both callbacks. A test waits for the first height as the
// sign that the page is laid out, then clicks at page coordinates or runs a script, and compares
// the recorded links. Where nothing should happen, a fixed wait gives a wrong report time to
// arrive.
InAppNotification::Custom
page(QString source, std::optional<QUrl> click = std::nullopt,
     InAppNotification::CustomFormat format = InAppNotification::CustomFormat::html) {
    InAppNotification::Custom custom;
    custom.format = format;
    custom.source = std::move(source);
    custom.clickURL = std::move(click);
    return custom;
}

struct Shown {
    std::vector<QUrl> links;
    std::vector<double> heights;
    // Declared last so that it is destroyed first: its callbacks hold this and write to the two
    // vectors above. For the same reason a Shown must stay where it was built.
    std::unique_ptr<CustomNotificationWebView> view;

    explicit Shown(const InAppNotification::Custom& custom) {
        view = std::make_unique<CustomNotificationWebView>(
            custom, 1, [this](const QUrl& url) { links.push_back(url); },
            [this](double h) { heights.push_back(h); });
        view->resize(480, 360);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    // Returns at once if a height has already come. It says nothing about the value, which may
    // still change while the page settles.
    bool waitForHeight() {
        return QTest::qWaitFor([&] { return !heights.empty(); }, 30000);
    }
    // Turns the asynchronous call into a blocking one by running the event loop until the callback
    // has set done. The application world shares the document with the page but not its script
    // variables, and it answers even when the page's own scripts are off.
    QVariant run(const QString& script) {
        QVariant result;
        bool done = false;
        view->webView()->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                               [&](const QVariant& v) { result = v, done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000)) << script.toStdString();
        return result;
    }
    // The rectangle is relative to the viewport and is used directly as widget coordinates, which
    // fits a page at normal zoom. A block link 40 high at the top of a 480 wide viewport gives
    // (240, 20).
    QPoint centreOf(const QString& selector) {
        const auto rect = run("(function(){var r=document.querySelector('" + selector +
                              "').getBoundingClientRect();return [r.left+r.width/2, r.top+r.height/2];})()")
                              .toList();
        return {int(rect.value(0).toDouble()), int(rect.value(1).toDouble())};
    }
    void click(QPoint at) {
        // The web view takes its input through an inner widget, its focus proxy; a mouse event
        // sent to the view itself would not reach the page.
        QWidget* target = view->webView()->focusProxy();
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
    }
};

} // namespace

TEST(CustomNotificationWebView, ReportsTheHeightWithBodyMargins) {
    Shown shown(page("<!doctype html><html><body style='margin:10px 0 30px'><div "
                     "style='height:200px'></div></body></html>"));
    ASSERT_TRUE(shown.waitForHeight());
    // 10 top margin + 200 content + 30 bottom margin = 240. Only the last report is compared,
    // because earlier ones may have been taken before the layout settled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.heights.back() == 240; }, 5000)) << shown.heights.back();
    EXPECT_EQ(shown.run("document.documentElement.style.cursor").toString(),
              ""); // no click address: no pointer
}

TEST(CustomNotificationWebView, LinksOpenTheirAddressElsewhereTheClickAddress) {
    Shown shown(page(
        R"html(<body style="margin:0"><a id="l" href="https://kadro.app/link" style="display:block;height:40px">link</a>
        <div style="height:200px">text</div></body>)html",
        QUrl("https://kadro.app/click")));
    ASSERT_TRUE(shown.waitForHeight());
    EXPECT_EQ(shown.run("document.documentElement.style.cursor").toString(), "pointer");
    shown.click(shown.centreOf("#l"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.links.size() == 1; }, 10000));
    EXPECT_EQ(shown.links[0], QUrl("https://kadro.app/link"));
    // The link fills the first 40 pixels and the text block runs from 40 to 240, so y = 150 hits
    // plain text and must give the click address.
    shown.click(QPoint(100, 150));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.links.size() == 2; }, 10000));
    EXPECT_EQ(shown.links[1], QUrl("https://kadro.app/click"));
}

TEST(CustomNotificationWebView, NothingWithoutAClickAddressAndScriptNavigationOpensNothing) {
    Shown shown(page(R"html(<body><div style="height:300px">text</div>
        <script>setTimeout(function(){ location.href = "https://kadro.app/away"; }, 50);</script></body>)html"));
    ASSERT_TRUE(shown.waitForHeight());
    shown.click(QPoint(100, 100));
    // There is no event to wait for when nothing should happen. Half a second covers the page's 50
    // ms timer and the click.
    QTest::qWait(500);
    EXPECT_TRUE(shown.links.empty());
    EXPECT_TRUE(shown.run("location.protocol").toString().startsWith("data")); // still our document
}

TEST(CustomNotificationWebView, AWindowOpenOpensItsAddressOnce) {
    Shown shown(page(
        R"html(<body><button id="b" style="height:80px" onclick="window.open('https://kadro.app/new')">x</button></body>)html"));
    ASSERT_TRUE(shown.waitForHeight());
    shown.click(shown.centreOf("#b"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.links.empty(); }, 10000));
    // The first wait ends at the first link; this one leaves time for a second report of the same
    // window, which would make the comparison fail.
    QTest::qWait(300);
    EXPECT_EQ(shown.links, std::vector<QUrl>{QUrl("https://kadro.app/new")});
}

TEST(CustomNotificationWebView, MarkdownRunsNoPageScriptButOursStillWorks) {
    Shown shown(page(
        "# Hello\n\nSome \"quoted\" text -- and www.kadro.app\n\n<script>document.title='ran'</script>\n\n"
        "[a link](https://kadro.app/md)",
        std::nullopt, InAppNotification::CustomFormat::markdown));
    ASSERT_TRUE(shown.waitForHeight());
    // Had the script element run, the title would be "ran". That this call answers at all shows
    // that the application world still works.
    EXPECT_NE(shown.run("document.title").toString(), "ran");
    EXPECT_EQ(shown.run("document.querySelectorAll('a').length").toInt(), 1); // no autolink
    shown.click(shown.centreOf("a"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.links.empty(); }, 10000));
    EXPECT_EQ(shown.links[0], QUrl("https://kadro.app/md"));
}

TEST(CustomNotificationWebView, AMarkdownPageInTheDarkAppearanceShowsLightTextOnADarkPage) {
    Shown shown(page("# Dark\n\nSome text.", std::nullopt, InAppNotification::CustomFormat::markdown));
    ASSERT_TRUE(shown.waitForHeight());
    // Splits a computed colour such as "rgb(31, 31, 31)" into its numbers; that one gives 31 /
    // 255, about 0.12. An unreadable colour gives -1, which would pass a "less than" check, so the
    // size expectation is what reports it.
    const auto lightness = [&](const QString& property) {
        const QString colour = shown.run("getComputedStyle(document.body)." + property).toString();
        const QStringList parts = QString(colour).remove("rgb(").remove("rgba(").remove(')').split(',');
        EXPECT_GE(parts.size(), 3) << colour.toStdString();
        return parts.size() < 3 ? -1 : QColor(parts[0].toInt(), parts[1].toInt(), parts[2].toInt()).lightnessF();
    };
    EXPECT_LT(lightness("backgroundColor"), 0.25) << "a dark page";
    EXPECT_GT(lightness("color"), 0.75) << "light text";
    // Samples a point near the bottom right corner, away from the text that starts at the top
    // left.
    const QImage drawn = shown.view->grab().toImage();
    EXPECT_LT(drawn.pixelColor(drawn.width() - 4, drawn.height() - 4).lightnessF(), 0.25) << "as drawn";
}

TEST(CustomNotificationWebView, NewActionsDoNotReloadAndAreUsed) {
    const auto custom =
        page("<body><div style='height:100px'></div></body>", QUrl("https://kadro.app/click"));
    Shown shown(custom);
    ASSERT_TRUE(shown.waitForHeight());
    std::vector<QUrl> newLinks;
    // The content is the same and only the callbacks differ, so the page must stay loaded while
    // the next click goes to the new callback and leaves the old list empty.
    shown.view->update(
        custom, 1, [&](const QUrl& url) { newLinks.push_back(url); }, [](double) {});
    EXPECT_EQ(shown.view->loads(), 1);
    shown.click(QPoint(50, 50));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !newLinks.empty(); }, 10000));
    EXPECT_TRUE(shown.links.empty());
    shown.view->update(
        page("<body>other</body>"), 1, [](const QUrl&) {}, [](double) {});
    EXPECT_EQ(shown.view->loads(), 2);
}

TEST(CustomNotificationWebView, AFileLinkIsRefusedByTheHandOff) {
    kadro::testing::ScratchFolder data; // the shared store's defaults file goes here
    kadro::testing::ScopedEnvironment dataHome("XDG_DATA_HOME", data.path().c_str());
    // The receiver takes file addresses too, so an empty list later means that the hand-off
    // refused the link and not that nobody was there to receive it.
    kadro::testing::DesktopReceiver desktop({"file", "https"});
    std::vector<QUrl> links;
    CustomNotificationWebView view(
        page(
            R"html(<body style="margin:0"><a id="f" href="file:///etc/passwd" style="display:block;height:60px">f</a></body>)html"),
        1,
        [&](const QUrl& url) {
            // Recorded before the hand-off and in the same call: once the test sees the link,
            // openLink has already returned and the receiver can be checked.
            links.push_back(url);
            PanelNotifications::openLink(url);
        },
        [](double) {});
    view.resize(480, 360);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The height callback does nothing here, so a fixed wait stands in for waiting on the first
    // height.
    QTest::qWait(1500);
    QTest::mouseClick(view.webView()->focusProxy(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !links.empty(); }, 10000));
    EXPECT_EQ(links[0].scheme(), "file");
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST(NotificationPageDocument, OversizedDocumentsAreNotShown) {
    kadro::testing::LogCapture log;
    // 3 * 1024 * 1024 is 3,145,728 characters. The refusal happens while the view is built, so the
    // load count and the single log line can be read at once.
    CustomNotificationWebView view(
        page(QString(3 * 1024 * 1024, 'x')), 1, [](const QUrl&) {}, [](double) {});
    EXPECT_EQ(view.loads(), 0);
    EXPECT_EQ(log.messages("notifications: ", "notifications").size(), 1u);
    // Checks the generated document as text, with no view: strikethrough, tables and task lists
    // must be converted, and the charset and style must come before the content.
    const auto html =
        NotificationPageDocument::of(page("~~gone~~\n\n| a |\n|---|\n| b |\n\n- [x] done", std::nullopt,
                                          InAppNotification::CustomFormat::markdown));
    EXPECT_TRUE(html.contains("<del>gone</del>"));
    EXPECT_TRUE(html.contains("<table>"));
    EXPECT_TRUE(html.contains("checkbox"));
    EXPECT_TRUE(html.startsWith("<!doctype html>\n<html><head><meta charset=\"utf-8\"><style>:root"));
}
