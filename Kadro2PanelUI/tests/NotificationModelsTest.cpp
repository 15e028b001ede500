// The notification views' plain models: sizing, list, bell and presenter, with a hand-set store.
#include "Kadro2PanelUI/Notifications/InAppNotificationPresenterModel.h"
#include "Kadro2PanelUI/Notifications/NotificationBellModel.h"
#include "Kadro2PanelUI/Notifications/NotificationContentView.h"
#include "Kadro2PanelUI/Notifications/NotificationListModel.h"
#include "Kadro2PanelUI/Notifications/NotificationPageSheet.h"
#include "Kadro2PanelUI/Notifications/NotificationPopupOverlay.h"
#include "Kadro2PanelUI/Notifications/NotificationSizing.h"
#include "Kadro2PanelUI/Notifications/StaticNotificationStore.h"
#include "Kadro2PanelUI/tests/DaemonClientTestSupport.h"
#include "Kadro2PanelUI/tests/NotificationTestSupport.h"

#include "KadroShared/Core/Async/ManualClock.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace kadro;
using namespace kadro::testing;
using namespace std::chrono_literals;

// The table pins down one rule. A page narrower than its declared width first gives up width at
// zoom 1, down to 360 or its declared width if that is smaller. Below that it is zoomed: 480
// declared in 300 available gives 300 / 360, about 0.83, and the height 360 shrinks with it to
// 300.
TEST(NotificationSizing, Fits) {
    struct Case {
        double declaredWidth, declaredHeight;
        // Replaces the declared height when present. In the last case 900 is used instead of 360
        // and then cut to the available 700; cutting the height does not change the zoom.
        std::optional<double> measured;
        QSizeF available;
        NotificationSizing::CustomFit fit;
    };
    // A zero or negative side, declared or available, gives an empty size with zoom 1, so no
    // division by zero reaches the result. The case 320 in 250 shows the smaller floor: zoom 250 /
    // 320 = 0.78125 and height 281.25. A declared 640 in 500 stays above 360 and is not zoomed.
    for (const Case& c : std::vector<Case>{
             {480, 360, {}, {600, 800}, {480, 360, 1}},
             {480, 360, {}, {400, 800}, {400, 360, 1}},
             {480, 360, {}, {300, 800}, {300, 300, 300.0 / 360}},
             {480, 360, {}, {300, 200}, {300, 200, 300.0 / 360}},
             {480, 360, {}, {0, 800}, {0, 0, 1}},
             {480, 360, {}, {600, -1}, {0, 0, 1}},
             {0, 360, {}, {600, 800}, {0, 0, 1}},
             {480, 360, {}, {480, 800}, {480, 360, 1}},
             {320, 360, {}, {250, 800}, {250, 360 * 250.0 / 320, 250.0 / 320}},
             {640, 360, {}, {500, 800}, {500, 360, 1}},
             {480, 360, 900, {600, 700}, {480, 700, 1}},
         }) {
        InAppNotification::Custom custom;
        custom.width = c.declaredWidth;
        custom.height = c.declaredHeight;
        const auto fit = NotificationSizing::fit(custom, c.measured, c.available);
        // The available size in the message tells which case failed, as the cases have no names.
        EXPECT_DOUBLE_EQ(fit.width, c.fit.width) << c.available.width() << "x" << c.available.height();
        EXPECT_DOUBLE_EQ(fit.height, c.fit.height) << c.available.width() << "x" << c.available.height();
        EXPECT_DOUBLE_EQ(fit.zoom, c.fit.zoom) << c.available.width() << "x" << c.available.height();
    }
}

TEST(NotificationLayouts, FiguresOfTheOverlaySheetAndContent) {
    // The margins take 32 off the width and 64 off the height: 342 - 32 = 310 and 765 - 64 = 701.
    // The next line would come out negative on both sides and is held at 0.
    EXPECT_EQ(NotificationPopupOverlay::contentSpace({342, 765}), QSizeF(310, 701));
    EXPECT_EQ(NotificationPopupOverlay::contentSpace({20, 40}), QSizeF(0, 0));
    // Half the diagonal: the square root of 150² + 200² is 250. An empty size gives 1, so the
    // radius does not become 0.
    EXPECT_DOUBLE_EQ(NotificationPopupOverlay::veilRadius({300, 400}), 250);
    EXPECT_DOUBLE_EQ(NotificationPopupOverlay::veilRadius({0, 0}), 1);
    EXPECT_EQ(NotificationPageSheet::sheetSize(QSize(1440, 875)), QSize(1280, 760));
    EXPECT_EQ(NotificationPageSheet::sheetSize(QSize(1280, 775)), QSize(1200, 695));
    // Without a host size to measure against, a fixed size is used, whose height differs from the
    // cap above.
    EXPECT_EQ(NotificationPageSheet::sheetSize(std::nullopt), QSize(1280, 740));
    // Both figures fit taking 160 off the given height: 220 - 160 = 60 and 500 - 160 = 340.
    EXPECT_DOUBLE_EQ(NotificationContentView::bodyCap(220), 60);
    EXPECT_DOUBLE_EQ(NotificationContentView::bodyCap(500), 340);
    EXPECT_EQ(NotificationContentView::StandardLayout::of(NotificationContentView::Placement::popup).widthCap,
              440);
    EXPECT_FALSE(
        NotificationContentView::StandardLayout::of(NotificationContentView::Placement::popover).centred);
}

namespace {

// Records what the model's callbacks are told. The callbacks keep a pointer to this object, so it
// has to outlive every action called on a model it made.
struct ListActions {
    std::vector<QUrl> links;
    std::vector<std::int64_t> pages, dismissed;
    std::shared_ptr<NotificationListModel> make(std::int64_t unreadAbove, QSizeF space, bool withOpenPage) {
        std::optional<NotificationListModel::OpenPage> openPage;
        // Left empty, the callback tells the model to open a page in place of the list; filled,
        // the page goes to the callback and the model opens nothing itself.
        if (withOpenPage) openPage = [this](const InAppNotification& n) { pages.push_back(n.id); };
        return std::make_shared<NotificationListModel>(
            unreadAbove, space, [this](const QUrl& url) { links.push_back(url); }, openPage,
            [this](const InAppNotification& n) { dismissed.push_back(n.id); });
    }
};

} // namespace

TEST(NotificationListModel, RowsWidthsAndActions) {
    ListActions actions;
    // Ids above 41 are unread, so 43 and 42 are and 41 itself is not.
    auto model = actions.make(41, {200, 500}, true);
    model->setNotifications(
        {withCallToAction(43), customNotification(42, std::nullopt), standardNotification(41)});
    EXPECT_DOUBLE_EQ(model->listWidth(), 200);
    // The text gets 68 less than the list: 200 - 68 = 132. At a width of 68 nothing is left, and
    // further down a space of 900 shows the list capped at 320.
    EXPECT_DOUBLE_EQ(model->textWidth(), 132);
    const auto rows = model->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(std::vector<bool>({rows[0].isUnread, rows[1].isUnread, rows[2].isUnread}),
              std::vector<bool>({true, true, false}));
    EXPECT_EQ(rows[0].accessibilityValue, "Unread");
    EXPECT_EQ(rows[2].accessibilityValue, "");
    // A standard row's tooltip is its body. A custom page has no body text to offer, so it gets a
    // fixed phrase, and its missing title becomes an empty string.
    EXPECT_EQ(rows[0].toolTip, "A long body");
    EXPECT_EQ(rows[1].toolTip, "Open the notification");
    EXPECT_EQ(rows[1].title, "");
    EXPECT_EQ(rows[0].callToActionTitle, QString("Read"));

    model->open(rows[2].notification); // a standard row does nothing
    model->openCallToAction(rows[0].notification);
    model->dismiss(rows[2].notification);
    model->open(rows[1].notification);
    EXPECT_EQ(actions.links, std::vector<QUrl>{QUrl("https://kadro.app/read")});
    EXPECT_EQ(actions.dismissed, std::vector<std::int64_t>{41});
    EXPECT_EQ(actions.pages, std::vector<std::int64_t>{42});
    // The page went to the callback, so the model keeps none open itself.
    EXPECT_FALSE(model->openedPage());

    ListActions narrow;
    EXPECT_DOUBLE_EQ(narrow.make(0, {68, 500}, true)->textWidth(), 0);
    EXPECT_DOUBLE_EQ(narrow.make(0, {900, 500}, true)->listWidth(), 320);
}

TEST(NotificationListModel, PagesInPlaceAndHover) {
    ListActions actions;
    // Without a page callback the model opens pages in place, which the steps below depend on.
    auto model = actions.make(0, {326, 660}, false);
    model->setNotifications({customNotification(9), customNotification(8), standardNotification(7)});
    model->open(model->notifications()[1]);
    ASSERT_TRUE(model->openedPage());
    EXPECT_EQ(model->openedPage()->id, 8);
    // The way back takes 36 off the height, 660 - 36 = 624, and the width stays whole.
    EXPECT_EQ(model->pageSpace(), QSizeF(326, 624));
    model->setNotifications({customNotification(9)}); // the page keeps its notification
    EXPECT_EQ(model->openedPage()->id, 8);
    model->back();
    EXPECT_FALSE(model->openedPage());

    model->setNotifications({customNotification(9), customNotification(8), standardNotification(7)});
    model->pointerEntered(7); // standard rows do not highlight
    EXPECT_FALSE(model->hoveredID());
    // Entering 8 before leaving 9 is the order in which the late leave could wipe the new
    // highlight. Leaving therefore clears it only when the id is the one highlighted.
    model->pointerEntered(9);
    model->pointerEntered(8);
    model->pointerLeft(9); // left after the next was entered: the new one keeps the highlight
    EXPECT_EQ(model->hoveredID(), 8);
    model->pointerLeft(8);
    EXPECT_FALSE(model->hoveredID());
}

TEST(NotificationBellModel, BadgeSeenMarksAndPopoverContent) {
    StaticNotificationStore store({}, 0);
    std::vector<QUrl> links;
    NotificationBellModel bell(
        store, [] { return QSizeF(358, 780); }, [&](const QUrl& url) { links.push_back(url); }, true);
    // With nothing in the store the bell is disabled. It becomes enabled as soon as the store has
    // notifications, without being rebuilt.
    EXPECT_FALSE(bell.isEnabled());
    EXPECT_FALSE(bell.showsBadge());
    EXPECT_EQ(bell.accessibleName(), "What's new");
    // The popover's margins take 32 off the width and 120 off the height: 358 - 32 = 326 and 780 -
    // 120 = 660.
    EXPECT_EQ(bell.space(), QSizeF(326, 660));

    store.setNotifications(
        {standardNotification(5), customNotification(4, std::nullopt), standardNotification(3)});
    EXPECT_TRUE(bell.isEnabled());
    EXPECT_TRUE(bell.showsBadge());
    EXPECT_EQ(bell.accessibleName(), "What's new, unread");
    bell.press();
    EXPECT_TRUE(bell.isShowingPopover());
    // Opening moves the store's mark to the newest id, 5, which clears the badge at once. The old
    // mark, 0, is kept aside so that the list can still tell which rows were new when it opened.
    EXPECT_EQ(bell.seenBeforeOpening(), 0);
    EXPECT_EQ(store.lastSeenID(), 5);
    EXPECT_FALSE(bell.showsBadge());
    EXPECT_EQ(bell.listed().size(), 2u); // the untitled custom page is left out
    EXPECT_EQ(bell.popoverContent(), NotificationBellModel::PopoverContent::list);

    // The first press closes the popover and the second opens it again. This time the mark was
    // already 5, so no row counts as new.
    bell.press();
    bell.press(); // again, with nothing new
    EXPECT_EQ(bell.seenBeforeOpening(), 5);

    bell.remove(store.notifications()[0]);
    // Removing 5 left 4 and 3, so index 1 is now 3. What remains is the untitled page 4, which is
    // not listed; the popover stays open and shows it as content instead of a list.
    bell.remove(store.notifications()[1]);
    EXPECT_TRUE(bell.isShowingPopover());
    EXPECT_EQ(bell.popoverContent(), NotificationBellModel::PopoverContent::content);
    // Removing the last notification closes the popover, as there is nothing left to show.
    bell.remove(store.notifications()[0]);
    EXPECT_FALSE(bell.isShowingPopover());

    store.setNotifications({customNotification(9)});
    bell.press();
    // A page opened big takes the place of the popover. Following a link from it closes the page
    // as well and hands the URL to the callback.
    bell.openPage(store.notifications()[0]);
    EXPECT_FALSE(bell.isShowingPopover());
    ASSERT_TRUE(bell.bigPage());
    bell.openLinkFromPage(QUrl("https://kadro.app/x"));
    EXPECT_FALSE(bell.bigPage());
    EXPECT_EQ(links, std::vector<QUrl>{QUrl("https://kadro.app/x")});
}

namespace {

// Set up the store and the interruptions before calling launch(), which builds the model on them
// and starts it. Time stands still until the test advances the clock.
struct Presenting {
    StaticNotificationStore store;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    std::future<void> launching;
    LaunchInterruptions interruptions;
    // Declared last so that it is destroyed first, while the store, the clock and the
    // interruptions it works with still exist.
    std::unique_ptr<InAppNotificationPresenterModel> model;

    // Returns once the first refresh is done and the model sleeps in its settle delay, so a later
    // advance counts against that delay from its start. It expects a store that has not been
    // refreshed yet.
    void launch(bool canPresent) {
        model = std::make_unique<InAppNotificationPresenterModel>(store, clock, canPresent, true, interruptions);
        launching = asio::co_spawn(MainExecutor::get(), model->launch(), asio::use_future);
        // Waiting this way keeps handling events, so the coroutine can run on the main executor; a
        // plain wait on the future would hold that thread up.
        EXPECT_TRUE(QTest::qWaitFor([&] { return clock->parkedSleeps() == 1 && store.refreshes() == 1; }, 5000))
            << "the launch never parked on its settle delay";
    }
    // Gives the launch up to 200 ms of real time to finish after the clock was advanced, then
    // reports the model's own flag. A negative answer therefore takes the whole 200 ms.
    bool settled() {
        (void)QTest::qWaitFor([&] { return launching.wait_for(0s) == std::future_status::ready; }, 200);
        return model->hasSettled();
    }
};

} // namespace

TEST(NotificationPresenterModel, PresentsOnlyAfterTheSettleDelay) {
    Presenting p;
    p.store.setNotifications({popupNotification(4)});
    p.launch(true);
    EXPECT_EQ(p.store.refreshes(), 1);
    // Still waiting at 1100 ms and done at 1150 ms, which fixes the settle delay between the two.
    p.clock->advance(1100ms);
    EXPECT_FALSE(p.settled());
    EXPECT_FALSE(p.store.presentedPopup());
    p.clock->advance(50ms);
    EXPECT_TRUE(p.settled());
    ASSERT_TRUE(p.model->overlayPopup());
    EXPECT_FALSE(p.model->sheetPopup());
    EXPECT_EQ(p.model->overlayPopup()->id, 4);
}

TEST(NotificationPresenterModel, ForbiddenOnceMeansNeverInThisView) {
    Presenting p;
    p.store.setNotifications({customNotification(6, QString("Page"), InAppNotification::Delivery::popup)});
    // Presenting is forbidden while the launch settles. Allowing it afterwards and announcing a
    // change brings no popup, but the notification stays unread and so can still be found through
    // the bell.
    p.launch(false);
    p.clock->advance(2s);
    ASSERT_TRUE(p.settled());
    p.model->setCanPresentPopup(true);
    p.model->currentChanged();
    EXPECT_FALSE(p.store.presentedPopup());
    EXPECT_TRUE(p.store.hasUnread());

    Presenting q;
    q.store.setNotifications({customNotification(6, QString("Page"), InAppNotification::Delivery::popup)});
    // The same notification with permission from the start does open, which shows that it was the
    // permission at launch that held it back above.
    q.launch(true);
    q.clock->advance(2s);
    ASSERT_TRUE(q.settled());
    EXPECT_TRUE(q.model->sheetPopup()); // a custom page opens big
    EXPECT_FALSE(q.model->overlayPopup());
}

TEST(NotificationPresenterModel, KeepsItsSideOfTheLaunchInterruptions) {
    int checks = 0;
    Presenting p;
    p.interruptions.hasDeferredBackgroundUpdateCheck = true;
    // The callback writes to the local counter, which is declared before both fixtures and so
    // outlives them.
    p.interruptions.onBackgroundUpdateCheckAllowed = [&] { ++checks; };
    // The onboarding flag mirrors the missing permission. Granting it later lowers the flag,
    // clears the deferral and runs the held-back check exactly once.
    p.launch(false);
    EXPECT_TRUE(p.interruptions.isOnboardingUp);
    p.model->setCanPresentPopup(true);
    EXPECT_FALSE(p.interruptions.isOnboardingUp);
    EXPECT_FALSE(p.interruptions.hasDeferredBackgroundUpdateCheck);
    EXPECT_EQ(checks, 1);
    // Deferring again shows that only a change of the permission triggers the check; repeating the
    // same value does not.
    p.interruptions.hasDeferredBackgroundUpdateCheck = true;
    p.model->setCanPresentPopup(true); // no change: nothing runs
    EXPECT_EQ(checks, 1);

    // An update prompt holds popups back; once a popup has shown, a held-back check stays held.
    Presenting q;
    q.store.setNotifications({popupNotification(4)});
    q.interruptions.hasShownUpdatePrompt = true;
    q.interruptions.onBackgroundUpdateCheckAllowed = [&] { ++checks; };
    // Permission is given from the start, so here only the update prompt holds the popup back.
    // That is not final: once the prompt's flag is down, the next change presents it.
    q.launch(true);
    q.clock->advance(2s);
    ASSERT_TRUE(q.settled());
    EXPECT_FALSE(q.store.presentedPopup());
    EXPECT_FALSE(q.interruptions.hasShownNotificationPopup);
    q.interruptions.hasShownUpdatePrompt = false;
    q.model->currentChanged();
    EXPECT_TRUE(q.store.presentedPopup());
    EXPECT_TRUE(q.interruptions.hasShownNotificationPopup);
    // The permission goes off and on again as in the first half, but with a popup already shown
    // the deferral stays set and the counter stays at 1.
    q.interruptions.hasDeferredBackgroundUpdateCheck = true;
    q.model->setCanPresentPopup(false);
    EXPECT_TRUE(q.interruptions.isOnboardingUp);
    q.model->setCanPresentPopup(true);
    EXPECT_FALSE(q.interruptions.isOnboardingUp);
    EXPECT_TRUE(q.interruptions.hasDeferredBackgroundUpdateCheck);
    EXPECT_EQ(checks, 1);
}
