// The notification store on a manual clock with a scripted fetcher and a defaults file in the test's
// own data folder.
#include "Kadro2PanelUI/Notifications/InAppNotificationStore.h"
#include "Kadro2PanelUI/Platform/PanelDefaults.h"
#include "Kadro2PanelUI/tests/DaemonClientTestSupport.h"
#include "Kadro2PanelUI/tests/NotificationTestSupport.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

using namespace kadro;
using namespace kadro::testing;
using namespace std::chrono_literals;
using Reason = InAppNotificationRefreshReason;
using Delivery = InAppNotification::Delivery;

namespace {

// A test queues answers with serve(), creates the store with make() and drives it with refresh().
// Results are checked twice, in the store's own state and in the defaults file it writes. Anything
// a store should find at creation has to be written with writeFile() before make().
class StoreTest : public ::testing::Test {
protected:
    static constexpr const char* suite = "com.kadro.Kadro2";

    ScratchFolder data;
    // Moves the defaults file into the scratch folder, where file() looks for it. It needs `data`
    // to exist first and must be in place before any defaults are opened, so the order of these
    // members matters.
    ScopedEnvironment dataHome{"XDG_DATA_HOME", data.path().c_str()};
    std::shared_ptr<ScriptedFetcher> fetcher = std::make_shared<ScriptedFetcher>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<InAppNotificationStore> store;
    int changes = 0;

    // A store over the defaults file as it is now.
    InAppNotificationStore& make() {
        // Fetcher and clock are shared with the store, so the test can go on queueing answers and
        // moving time after creation.
        store = std::make_unique<InAppNotificationStore>(
            fetcher, []() -> asio::awaitable<std::optional<std::string>> { co_return std::nullopt; },
            std::shared_ptr<QSettings>(PanelDefaults::open(suite)), clock);
        // Attached after construction, so `changes` leaves out anything that happens while the
        // store is being created.
        store->observe([this] { ++changes; });
        return *store;
    }
    void refresh(Reason reason = Reason::launch) { runOnMain(store->refresh(reason)); }
    // Answers are queued, one for each fetch, so a test may queue several before it refreshes.
    void serve(std::vector<InAppNotification> list) { fetcher->answers.push_back(std::move(list)); }
    // Reads the JSON from disk, not through the store's settings object, and so shows what was
    // really saved. A file that cannot be opened gives an empty object.
    QJsonObject file() const {
        QFile f(QString::fromStdString(
            (data.path() / "com.kadro.Kadro2" / "com.kadro.Kadro2.defaults.json").string()));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    // Writes through PanelDefaults, so the file has the form the store will read. Keys that are
    // not named keep their values.
    void writeFile(const QJsonObject& object) {
        auto defaults = PanelDefaults::open(suite);
        for (auto it = object.begin(); it != object.end(); ++it)
            defaults->setValue(it.key(), it.value().toVariant());
        // Flushes to disk now; the store opens the defaults separately.
        defaults->sync();
    }
    std::vector<std::int64_t> ids(const std::vector<InAppNotification>& list) const {
        std::vector<std::int64_t> out;
        for (const auto& n : list)
            out.push_back(n.id);
        return out;
    }
};

} // namespace

TEST_F(StoreTest, NormalisesSortsDedupesAndCaps) {
    make();
    // Id 5 comes twice. The one that came first in the response is kept.
    serve({standardNotification(5, Delivery::bell, "first"), standardNotification(9),
           standardNotification(5, Delivery::bell, "second"), standardNotification(7)});
    refresh();
    EXPECT_EQ(ids(store->received()), (std::vector<std::int64_t>{9, 7, 5}));
    EXPECT_EQ(store->received()[2].standard()->title, "first");

    std::vector<InAppNotification> twelve;
    // Served in ascending order on purpose. Ten are kept, 12 down to 3; cutting the list before
    // sorting would have kept 1 to 10 and lost the newest two.
    for (int id = 1; id <= 12; ++id)
        twelve.push_back(standardNotification(id));
    serve(twelve);
    refresh();
    EXPECT_EQ(ids(store->received()), (std::vector<std::int64_t>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
}

TEST_F(StoreTest, EqualResultsTellNoObserver) {
    make();
    serve({standardNotification(2), standardNotification(1)});
    // The same two notifications in the other order. After sorting the list equals the one already
    // held, so the observer is not called a second time.
    serve({standardNotification(1), standardNotification(2)});
    refresh();
    EXPECT_EQ(changes, 1);
    refresh();
    EXPECT_EQ(changes, 1);
}

TEST_F(StoreTest, ThrottlesActivationRefreshesAfterASuccess) {
    make();
    refresh(Reason::becameActive); // before any success: not throttled
    EXPECT_EQ(fetcher->calls(), 1);
    // One second short of the 900 second limit: the activation is dropped and the count stays at
    // 1, while a launch at the same moment goes through.
    clock->advance(899s);
    refresh(Reason::becameActive);
    EXPECT_EQ(fetcher->calls(), 1);
    refresh(Reason::launch);
    EXPECT_EQ(fetcher->calls(), 2);
    // With the full 900 seconds gone an activation fetches again, so the limit itself no longer
    // throttles.
    clock->advance(900s);
    refresh(Reason::becameActive);
    EXPECT_EQ(fetcher->calls(), 3);
}

TEST_F(StoreTest, AFailedRefreshKeepsEverythingAndIsNotThrottled) {
    LogCapture log;
    make();
    serve({popupNotification(4)});
    refresh();
    store->presentPopupIfDue();
    // Taken after the popup was presented, as presenting writes its own mark to the file.
    const auto before = file();
    const int changesBefore = changes;
    fetcher->answers.push_back(WebServiceError::refused(404));
    // Past the 900 second limit, so the activation really reaches the queued refusal.
    clock->advance(1000s);
    refresh(Reason::becameActive);
    EXPECT_EQ(ids(store->received()), (std::vector<std::int64_t>{4}));
    EXPECT_TRUE(store->presentedPopup());
    EXPECT_TRUE(store->hasUnread());
    EXPECT_EQ(changes, changesBefore);
    EXPECT_EQ(file(), before);
    EXPECT_EQ(
        log.messages("notifications: keeping", "notifications"),
        (std::vector<std::string>{"notifications: keeping what is on screen after refused(status: 404)"}));
    // The clock has not moved since the failure. Had that counted as a success, this activation
    // would be throttled and the count would stay at 2.
    refresh(Reason::becameActive); // the failure did not move the throttle
    EXPECT_EQ(fetcher->calls(), 3);
}

TEST_F(StoreTest, ARefreshDuringAHeldOneIsDropped) {
    make();
    fetcher->holds = true;
    serve({standardNotification(3)});
    // Spawned with a future because the fixture's refresh() would wait for an answer that is being
    // held.
    auto held = asio::co_spawn(MainExecutor::get(), store->refresh(Reason::launch), asio::use_future);
    // The first refresh must have reached the fetcher before the second starts, or the second
    // could become the one that is held.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetcher->calls() == 1; }, 10000));
    refresh(Reason::launch);
    EXPECT_EQ(fetcher->calls(), 1);
    store->dismiss(8); // other operations run while the fetch waits
    fetcher->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.wait_for(0s) == std::future_status::ready; }, 10000));
    EXPECT_EQ(ids(store->received()), (std::vector<std::int64_t>{3}));
    // The mark stays although the list that has arrived since contains only id 3: a refresh does
    // not remove dismissed marks.
    EXPECT_TRUE(store->dismissedIDs().contains(8));
}

TEST_F(StoreTest, UnreadAndMarkSeen) {
    // Ids above this mark are unread. With 9 and 4 served, only 9 counts; before the first refresh
    // there is nothing to be unread.
    writeFile({{"Kadro2.notifications.lastSeenID", 7}});
    make();
    EXPECT_FALSE(store->hasUnread());
    serve({standardNotification(9), standardNotification(4)});
    refresh();
    EXPECT_TRUE(store->hasUnread());
    store->markSeen();
    EXPECT_EQ(store->lastSeenID(), 9);
    EXPECT_FALSE(store->hasUnread());
    EXPECT_EQ(file()["Kadro2.notifications.lastSeenID"].toInteger(), 9);

    serve({standardNotification(12), standardNotification(9)});
    refresh();
    EXPECT_TRUE(store->hasUnread());
    // 12 was the only id above the mark of 9. Once it is dismissed, nothing unread is left and
    // current() falls back to 9.
    store->dismiss(12);
    EXPECT_FALSE(store->hasUnread());
    EXPECT_EQ(store->current()->id, 9);
}

TEST_F(StoreTest, NonPositiveIdsNeverUnreadNorDue) {
    make();
    // The seen mark starts at 0 when nothing is stored, and neither 0 nor -3 is above it.
    serve({popupNotification(0), popupNotification(-3)});
    refresh();
    EXPECT_FALSE(store->hasUnread());
    store->presentPopupIfDue();
    EXPECT_FALSE(store->presentedPopup());
}

TEST_F(StoreTest, OnlyTheNewestDuePopupIsPresentedOnce) {
    // A popup is due when its id is above both marks. Of those served, 9 is above 5 and 8, while 7
    // is above the seen mark but not the popped one.
    writeFile({{"Kadro2.notifications.lastSeenID", 5}, {"Kadro2.notifications.lastPoppedID", 8}});
    make();
    serve({standardNotification(10), popupNotification(9), popupNotification(7)});
    refresh();
    store->presentPopupIfDue();
    ASSERT_TRUE(store->presentedPopup());
    EXPECT_EQ(store->presentedPopup()->id, 9);
    // The mark moves when the popup is presented, not when it is closed, and is saved at once.
    EXPECT_EQ(store->lastPoppedID(), 9);
    EXPECT_EQ(file()["Kadro2.notifications.lastPoppedID"].toInteger(), 9);
    store->dismissPopup();
    EXPECT_FALSE(store->presentedPopup());
    store->presentPopupIfDue();
    EXPECT_FALSE(store->presentedPopup()); // 7 never becomes due
}

TEST_F(StoreTest, ADuePopupWaitsForTheOneOnScreen) {
    make();
    serve({popupNotification(3)});
    refresh();
    store->presentPopupIfDue();
    // The newer 6 does not replace 3 on screen. It stays due and is presented by the first call
    // after 3 is closed.
    serve({popupNotification(6), popupNotification(3)});
    refresh();
    store->presentPopupIfDue();
    EXPECT_EQ(store->presentedPopup()->id, 3);
    store->dismissPopup();
    store->presentPopupIfDue();
    EXPECT_EQ(store->presentedPopup()->id, 6);

    store->dismissPopup();
    serve({popupNotification(8), popupNotification(6)});
    refresh();
    // Moves the seen mark to 8, so popup 8 is no longer due even though it was not shown.
    store->markSeen(); // the bell was opened first
    store->presentPopupIfDue();
    EXPECT_FALSE(store->presentedPopup());
}

TEST_F(StoreTest, DismissedMarksArePrunedToPublishedIds) {
    writeFile({{"Kadro2.notifications.dismissed", QJsonArray{2}}});
    make();
    EXPECT_TRUE(store->dismissedIDs().contains(2));
    serve({standardNotification(9), standardNotification(4)});
    refresh();
    store->dismiss(4);
    store->dismiss(9);
    // The stored 2 is gone because the published list holds only 9 and 4. The marks are saved in
    // ascending order, whatever the order of dismissal.
    EXPECT_EQ(file()["Kadro2.notifications.dismissed"].toArray(), (QJsonArray{4, 9}));
    EXPECT_TRUE(store->notifications().empty());
    const auto before = file();
    const int changesBefore = changes;
    // Dismissing an id twice changes nothing: no observer call and no difference in the file.
    store->dismiss(9);
    EXPECT_EQ(changes, changesBefore);
    EXPECT_EQ(file(), before);
}

TEST_F(StoreTest, CreationReadsMarksAndDropsOldKeys) {
    // One element that is not a number discards the whole stored list, so the valid 3 is lost too.
    // The two old keys are removed at creation, without a refresh.
    writeFile({{"Kadro2.notifications.dismissed", QJsonArray{3, "x"}},
               {"Kadro2.notifications.recent", "old"},
               {"Kadro2.notifications.last", 1}});
    make();
    EXPECT_TRUE(store->dismissedIDs().empty());
    EXPECT_FALSE(file().contains("Kadro2.notifications.recent"));
    EXPECT_FALSE(file().contains("Kadro2.notifications.last"));
    EXPECT_EQ(store->lastSeenID(), 0);
}
