// The onboarding sheet over a loopback tour page: it loads, closes on the skip link or Escape, and shows
// a line in the page's place when the page fails.
#include "Kadro2PanelUI/PanelAccessViews/PanelOnboardingPageSheet.h"
#include "Kadro2PanelUI/tests/FakeWebService.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kadro {
namespace {

using namespace kadro::testing;
using namespace std::chrono_literals;

// The tour page, with the product's links.
constexpr const char* tourPage = R"(<!doctype html><html><body><h1>Tour</h1>
<a id="skip" href="kadro://onboarding?action=skip_onboarding">Skip</a>
<a id="other" href="kadro://onboarding?action=next">Next</a></body></html>)";

// The counter follows one sheet through two closes: the skip link brings it to 1 and Escape, after
// a second show, to 2. The failure case uses a new sheet with its own short timeout.
TEST(PanelOnboardingSheetTest, LoadsClosesOnTheSkipLinkOrEscapeAndShowsAFailure) {
    FakeWebService web;
    web.set("/tour.html", {200, tourPage});
    int closes = 0;
    {
        PanelOnboardingPageSheet sheet(QUrl(QString::fromStdString(web.baseURL() + "/tour.html")),
                                       [&closes] { ++closes; });
        EXPECT_EQ(sheet.state(), WebPageView::LoadState::loading);
        EXPECT_EQ(sheet.size(), QSize(960, 640));
        sheet.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.state() == WebPageView::LoadState::loaded; }, 30000));
        EXPECT_FALSE(sheet.spinner()->isVisible());
        EXPECT_TRUE(sheet.page()->isVisible());
        // Hands the links to the sheet directly instead of clicking in the page. The two differ
        // only in their action, so the count must stay at 0 for "next" and rise for
        // "skip_onboarding".
        sheet.appLink(QUrl("kadro://onboarding?action=next"));
        EXPECT_EQ(closes, 0);
        sheet.appLink(QUrl("kadro://onboarding?action=skip_onboarding"));
        EXPECT_EQ(closes, 1);
        // Shown again so that Escape has an open sheet to close.
        sheet.show();
        QTest::keyClick(&sheet, Qt::Key_Escape);
        EXPECT_EQ(closes, 2);
    }
    {
        web.set("/gone.html", {200, "", 0ms, true});
        PanelOnboardingPageSheet sheet(QUrl(QString::fromStdString(web.baseURL() + "/gone.html")), [] {}, nullptr,
                                       3000ms);
        sheet.show();
        // Checked before the event loop runs again, so the load can't have ended yet. isVisible
        // also needs the sheet itself to be shown, hence the call just before.
        EXPECT_TRUE(sheet.spinner()->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.state() == WebPageView::LoadState::failed; }, 30000));
        EXPECT_TRUE(sheet.failureLabel()->isVisible());
        EXPECT_FALSE(sheet.page()->isVisible()) << "the line is drawn in the page's place, not over its error page";
        EXPECT_EQ(sheet.failureLabel()->text(), PanelOnboardingPageSheet::failedText);
        EXPECT_FALSE(sheet.spinner()->isVisible());
        sheet.closeButton()->click();
    }
}

} // namespace
} // namespace kadro
