/*
 * Tests the stores that keep recent AAF files, session options, import settings, presets and the
 * output device as files in a folder. Each test gets its own temporary folder, puts files there by
 * hand, then builds a store on it and compares what the store holds with what it writes. Writes
 * finish on a worker and their outcomes arrive on the main executor, which runs only when a test
 * turns it, so a test must settle before it looks at files, logs or failures. The tests also pin
 * how files in the first version's form are carried over, and when they are ignored.
 */
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Managers/RecentAAFStore.h"
#include "KadroShared/Core/Managers/SessionDataStore.h"
#include "KadroShared/Core/Managers/SettingsFiles.h"
#include "KadroShared/Core/Managers/SettingsManager.h"
#include "KadroShared/Core/Managers/SettingsPresetActions.h"
#include "KadroShared/Core/Managers/SettingsWriter.h"
#include "KadroShared/Testing/LogCapture.h"

#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <thread>

namespace kadro {
namespace {

namespace fs = std::filesystem;

// Shared fixture: it owns the executor the stores post to and the folder they write in. Both
// outlive the stores, which are locals of the test bodies.
class Store : public ::testing::Test {
protected:
    void SetUp() override {
        MainExecutor::install(main.get_executor()); // the stores are bound to the main thread
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // pattern holds the real folder name only after the call.
        std::string pattern = (fs::path(::testing::TempDir()) / "kadro-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // Pending writes must end before the folder is removed, or a worker could still be
        // creating files in it during the removal.
        settle();
        fs::remove_all(dir);
    }

    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // store is built on it. An existing file is replaced.
    void put(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }
    // The stores write on a worker and publish each outcome on the main executor: run it until done.
    void settle() {
        // The order matters: first the worker's queue runs empty, then the outcomes it posted are
        // run. Polling first would miss outcomes of writes still under way.
        while (SettingsWriter::shared().pending() > 0)
            std::this_thread::yield();
        // An io_context that has run out of work counts as stopped, and poll would then return
        // without running a handler. The restart clears that state before each new poll.
        main.restart();
        main.poll();
    }
    Json read(const std::string& name) {
        // Settling first makes the file show the latest update. The file must exist by then, since
        // the result is dereferenced without a test.
        settle();
        return parseJsonText(*SettingsFiles::read(dir / name));
    }
    std::size_t fileCount() {
        settle();
        // Counts the direct entries of the folder, subfolders included. The empty braces give the
        // end iterator.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
    }
    // A folder that cannot be made: its parent is a regular file.
    fs::path unwritable() const {
        // No folder can be created below a regular file, so saving fails there without relying on
        // permissions. Removing the blocker later makes the same path usable.
        put("blocker", "x");
        return dir / "blocker" / "settings";
    }

    // Runs the main executor until the store's existence check has ended.
    void checked(const RecentAAFStore& store) {
        // Bounded to 2000 turns of at least 1 ms each, so a check that never ends fails the test
        // after some seconds instead of hanging it.
        for (int turn = 0; turn < 2000 && store.isChecking(); ++turn) {
            main.restart();
            main.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_FALSE(store.isChecking());
    }

    asio::io_context main;
    fs::path dir;
};

// Path and date are required, while a missing or null trackCount reads as 0.
TEST_F(Store, RecentAAFKeyedForm) {
    auto r = decode<RecentAAF>(Json::parse(R"({"path":"/a.aaf","lastOpenedAt":"2025-03-07T13:05:09Z"})"));
    EXPECT_EQ(r.trackCount, 0);
    EXPECT_EQ(r.lastOpenedAt, *Date::fromIso8601("2025-03-07T13:05:09Z"));
    EXPECT_EQ(decode<RecentAAF>(Json::parse(R"({"path":"/a.aaf","lastOpenedAt":"2025-03-07T13:05:09Z",
                                              "trackCount":null})"))
                  .trackCount,
              0);
    EXPECT_THROW(decode<RecentAAF>(Json::parse(R"({"lastOpenedAt":"2025-03-07T13:05:09Z"})")), DecodingError);
    EXPECT_THROW(decode<RecentAAF>(Json::parse(R"({"path":"/a.aaf"})")), DecodingError);
    auto later = r;
    // One second later makes the entries unequal but leaves the id the same, so the id must not
    // depend on the date.
    later.lastOpenedAt.microsSinceReference += 1'000'000;
    EXPECT_NE(later, r);
    EXPECT_EQ(later.id(), r.id());
}

// An update that changes the options is told to observers and written; an equal one does neither,
// which is why told is 1 after two updates.
TEST_F(Store, SessionDataStoreKeepsItsFile) {
    {
        SessionDataStore store(dir);
        EXPECT_EQ(store.sessionData(), SessionData{});
        int told = 0;
        store.observe([&] { ++told; });
        store.update(SessionData{});
        EXPECT_EQ(fileCount(), 0u); // equal options: nothing written
        SessionData changed;
        changed.handleSizeMilliseconds = 250;
        store.update(changed);
        EXPECT_EQ(told, 1);
        EXPECT_EQ(read(SessionDataStore::fileName)["handleSizeMilliseconds"], 250);
    }
    // The next store reads the folder in its constructor, so the write must have finished before
    // it is built.
    settle();
    EXPECT_EQ(SessionDataStore(dir).sessionData().handleSizeMilliseconds, 250);
    // "mapStart" is not a known mapping. An unknown value in the current file gives the default
    // options and no exception.
    put(SessionDataStore::fileName, R"({"timecodeMapping":"mapStart"})");
    EXPECT_EQ(SessionDataStore(dir).sessionData(), SessionData{});

    // When saving fails, the new options still hold in memory for as long as the store lives.
    SessionDataStore failing(unwritable());
    SessionData changed;
    changed.importsClipGain = false;
    failing.update(changed); // logged, not thrown
    EXPECT_EQ(failing.sessionData(), changed);
}

// The list is loaded at once but shown only after the existence check. The predicate refuses just
// /gone.aaf, yet the log counts 2, because the entry with the empty path is dropped as well.
TEST_F(Store, RecentAAFStoreRecordsAndPrunes) {
    put(RecentAAFStore::fileName, R"([
        {"path":"/gone.aaf","lastOpenedAt":"2025-03-01T10:00:00Z","trackCount":3},
        {"path":"/kept.aaf","lastOpenedAt":"2025-03-02T10:00:00Z"},
        {"path":"","lastOpenedAt":"2025-03-02T10:00:00Z"}])");
    // The fraction .250 is there to show that the file keeps whole seconds: it is written as
    // 08:00:00Z.
    Date now = *Date::fromIso8601("2025-03-09T08:00:00.250Z");
    testing::LogCapture log;
    RecentAAFStore store(
        dir, [&] { return now; }, [](const std::string& p) { return p != "/gone.aaf"; });
    EXPECT_TRUE(store.recents().empty()) << "nothing is shown before the check";
    checked(store);
    ASSERT_EQ(store.recents().size(), 1u);
    EXPECT_EQ(store.recents()[0].path, "/kept.aaf");
    EXPECT_EQ(log.messages("RecentAAFStore: 2"),
              std::vector<std::string>{"RecentAAFStore: 2 recent(s) no longer on disk, not shown"});

    store.record("/work/reel1.aaf", 12);
    // The dots are resolved before paths are compared: /work/x/../kept.aaf becomes /work/kept.aaf,
    // a different file from /kept.aaf, so three entries remain.
    store.record("/work/x/../kept.aaf", 1);
    store.record("/kept.aaf", 4);
    ASSERT_EQ(store.recents().size(), 3u);
    EXPECT_EQ(store.recents()[0].path, "/kept.aaf");
    EXPECT_EQ(store.recents()[0].trackCount, 4);
    EXPECT_EQ(store.recents()[1].path, "/work/kept.aaf") << "stored in standardized form";
    EXPECT_EQ(store.recents()[2].path, "/work/reel1.aaf");
    store.record("/work/./kept.aaf", 2);
    EXPECT_EQ(store.recents().size(), 3u) << "the same file by another spelling replaces its entry";
    EXPECT_EQ(store.recents()[0].path, "/work/kept.aaf");
    Json file = read(RecentAAFStore::fileName);
    // The newest entry comes first. Recording /work/./kept.aaf moved that file to the front, which
    // pushed /kept.aaf with its 4 tracks to index 1.
    EXPECT_EQ(file[1],
              Json::parse(R"({"lastOpenedAt":"2025-03-09T08:00:00Z","path":"/kept.aaf","trackCount":4})"));

    // Twelve new paths exceed the limit. The oldest fall off the end, so /r11.aaf leads and both
    // the list and the file stop at the limit.
    for (int i = 0; i < 12; ++i)
        store.record("/r" + std::to_string(i) + ".aaf", i);
    EXPECT_EQ(store.recents().size(), RecentAAFStore::limit);
    EXPECT_EQ(store.recents()[0].path, "/r11.aaf");
    EXPECT_EQ(read(RecentAAFStore::fileName).size(), RecentAAFStore::limit);

    store.record("", 1); // nothing to note
    EXPECT_EQ(store.recents()[0].path, "/r11.aaf");

    // The entry lacks its required date, so load gives an empty list instead of throwing.
    put(RecentAAFStore::fileName, R"([{"path":"/a.aaf"}])");
    EXPECT_TRUE(RecentAAFStore::load(dir).empty());
}

// Cutting to ten happens in what is shown, not in the file: loading leaves all 12 entries on disk,
// and the first recording writes the shortened list.
TEST_F(Store, RecentAAFStoreShowsTenOfTwelveAndKeepsTheFileUntilARecording) {
    Json stored = Json::array();
    for (int i = 0; i < 12; ++i)
        stored.push_back({{"path", "/r" + std::to_string(i) + ".aaf"}, {"lastOpenedAt", "2025-03-01T10:00:00Z"}});
    put(RecentAAFStore::fileName, stored.dump());
    RecentAAFStore store(dir, Date::now, [](const std::string&) { return true; });
    checked(store);
    EXPECT_EQ(store.recents().size(), 10u);
    // The stored order is kept, so the first ten are /r0.aaf to /r9.aaf, and /r10.aaf and /r11.aaf
    // are cut.
    EXPECT_EQ(store.recents().back().path, "/r9.aaf");
    EXPECT_EQ(read(RecentAAFStore::fileName).size(), 12u);
    store.record("/new.aaf", 1);
    EXPECT_EQ(read(RecentAAFStore::fileName).size(), 10u);
}

// Holds the check on its worker with a promise, records two files meanwhile, then lets it go. A
// recording made during the check must win over the check's own result.
TEST_F(Store, RecentAAFStoreChecksOffTheMainThreadAndShowsWhatWasRecordedMeanwhile) {
    put(RecentAAFStore::fileName, R"([
        {"path":"/old.aaf","lastOpenedAt":"2025-03-01T10:00:00Z","trackCount":3},
        {"path":"/gone.aaf","lastOpenedAt":"2025-03-01T09:00:00Z","trackCount":2}])");
    std::promise<void> release;
    // The predicate is kept as a copyable callable, and a plain future cannot be copied, so a
    // shared one is captured by value.
    std::shared_future<void> released = release.get_future().share();
    // Atomic because the worker counts up while the test's thread reads it.
    std::atomic<int> asked{0};
    RecentAAFStore store(dir, Date::now, [&, released](const std::string& path) {
        released.wait(); // a slow volume
        ++asked;
        return path == "/old.aaf";
    });
    // The main executor keeps turning while the check blocks its worker.
    for (int turn = 0; turn < 5; ++turn) {
        main.restart();
        main.poll();
    }
    EXPECT_TRUE(store.isChecking());
    store.record("/gone.aaf", 7); // analysed again just now: the file is back
    store.record("/fresh.aaf", 1);
    // The list stays empty even for the new recordings, so the user interface never sees a
    // half-checked list.
    EXPECT_TRUE(store.recents().empty()) << "shown when the check ends";
    // Three and not four: /gone.aaf was stored already, and its recording replaced the old entry.
    EXPECT_EQ(read(RecentAAFStore::fileName).size(), 3u) << "written at once";

    release.set_value();
    checked(store);
    // Only the two paths loaded from the file were asked about; the recorded ones are taken to
    // exist.
    EXPECT_EQ(asked, 2);
    std::vector<std::string> shown;
    for (const auto& entry : store.recents())
        shown.push_back(entry.path);
    // The predicate refused /gone.aaf, but it was recorded during the check and stays, with its
    // new count of 7. The recordings come first, newest leading, then the survivors from the file.
    EXPECT_EQ(shown, (std::vector<std::string>{"/fresh.aaf", "/gone.aaf", "/old.aaf"}));
    EXPECT_EQ(store.recents()[1].trackCount, 7);
}

// A failed write costs only the file: the list still shows the recording, and one recording gives
// one log line.
TEST_F(Store, RecentAAFStoreThatCannotSaveLogsAndKeepsItsList) {
    testing::LogCapture log;
    RecentAAFStore store(unwritable(), Date::now, [](const std::string&) { return true; });
    checked(store);
    store.record("/a.aaf", 2);
    settle();
    ASSERT_EQ(store.recents().size(), 1u);
    EXPECT_EQ(store.recents()[0].path, "/a.aaf");
    EXPECT_EQ(log.messages("RecentAAFStore: could not save").size(), 1u);
}

// The store is destroyed while its check is blocked. Its destructor must not wait for the worker:
// the release comes only afterwards, so waiting would hang the test here.
TEST_F(Store, RecentAAFStoreGoneBeforeItsCheckEnds) {
    put(RecentAAFStore::fileName, R"([{"path":"/a.aaf","lastOpenedAt":"2025-03-01T10:00:00Z"}])");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto store = std::make_unique<RecentAAFStore>(dir, Date::now, [released](const std::string&) {
        released.wait();
        return true;
    });
    store.reset();
    release.set_value();
    // About 100 ms of turns give the worker time to finish and post its outcome, and the executor
    // time to run it. There is no value to compare; the test passes by getting through this.
    for (int turn = 0; turn < 50; ++turn) {
        main.restart();
        main.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    SUCCEED() << "the check found the store gone and did nothing";
}

// Bad elements are skipped one by one, so /k.aaf is still read after a run of them. Dropped are a
// missing or fractional count, a date that is no date, 30 February, a two-digit fraction, a path
// that is a number and an element that is no object.
TEST_F(Store, RecentAAFFirstVersion) {
    const std::string paris = "Europe/Paris";
    const std::string v1 = R"([
        {"filepath":"/a.aaf","lastOpenedAt":"2025-03-07T13:05:09Z","trackCount":4},
        {"filepath":"/b.aaf","lastOpenedAt":"2025-03-07T13:05:09","trackCount":2},
        {"filepath":"/c.aaf","lastOpenedAt":"2025-03-07T13:05:09.500","trackCount":1},
        {"filepath":"/d.aaf","lastOpenedAt":"2025-03-07T13:05:09.123456","trackCount":1},
        {"filepath":"/e.aaf","lastOpenedAt":"2025-03-07T13:05:09.250Z","trackCount":1},
        {"filepath":"/a.aaf","lastOpenedAt":"2025-03-08T13:05:09Z","trackCount":9},
        {"filepath":"/f.aaf","lastOpenedAt":"2025-03-07T13:05:09Z"},
        {"filepath":"/g.aaf","lastOpenedAt":"2025-03-07T13:05:09Z","trackCount":1.5},
        {"filepath":"/h.aaf","lastOpenedAt":"yesterday","trackCount":1},
        {"filepath":"/i.aaf","lastOpenedAt":"2025-02-30T13:05:09","trackCount":1},
        {"filepath":"/j.aaf","lastOpenedAt":"2025-03-07T13:05:09.12","trackCount":1},
        {"filepath":7,"lastOpenedAt":"2025-03-07T13:05:09Z","trackCount":1},
        {"filepath":"/k.aaf","lastOpenedAt":"2025-03-07T13:05:09Z","trackCount":5},
        "not an object"])";
    const auto list = RecentAAFStore::migrated(v1, paris);
    std::vector<std::string> paths;
    for (const auto& entry : list)
        paths.push_back(entry.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/a.aaf", "/b.aaf", "/c.aaf", "/d.aaf", "/e.aaf", "/k.aaf"}));
    EXPECT_EQ(list[0].trackCount, 4) << "the first of two elements of one path wins";
    EXPECT_EQ(list[0].lastOpenedAt.iso8601(), "2025-03-07T13:05:09Z");
    // A date without a Z is local time in the given zone. Paris is one hour ahead of UTC in March,
    // so 13:05:09 becomes 12:05:09Z.
    EXPECT_EQ(list[1].lastOpenedAt.iso8601(), "2025-03-07T12:05:09Z") << "local time of Paris";
    EXPECT_EQ(list[2].lastOpenedAt.iso8601(), "2025-03-07T12:05:09.500Z");
    EXPECT_EQ(list[3].lastOpenedAt.microsSinceReference % 1'000'000, 123456);
    EXPECT_EQ(list[4].lastOpenedAt.iso8601(), "2025-03-07T13:05:09.250Z");
    // The offset follows the date, daylight saving included: New York is four hours behind UTC in
    // July, so 13:05:09 becomes 17:05:09Z.
    EXPECT_EQ(RecentAAFStore::dartDate("2025-07-07T13:05:09", "America/New_York")->iso8601(),
              "2025-07-07T17:05:09Z");

    // Text that does not parse, or whose top level is no array, gives an empty list, not an error.
    EXPECT_TRUE(RecentAAFStore::migrated("not json", paris).empty());
    EXPECT_TRUE(RecentAAFStore::migrated(R"({"filepath":"/a.aaf"})", paris).empty());
}

TEST_F(Store, RecentAAFStoreCarriesTheFirstVersionOverWithoutWriting) {
    testing::LogCapture log;
    put(RecentAAFStore::firstVersionFileName,
        R"([{"filepath":"/a.aaf","lastOpenedAt":"2025-03-07T13:05:09Z","trackCount":4}])");
    // The second start must carry the list over again, since the first wrote no current file.
    // Hence two identical log lines below.
    for (int start = 0; start < 2; ++start) {
        RecentAAFStore store(dir, Date::now, [](const std::string&) { return true; });
        checked(store);
        ASSERT_EQ(store.recents().size(), 1u);
        EXPECT_EQ(store.recents()[0].trackCount, 4);
    }
    EXPECT_EQ(fileCount(), 1u) << "loading writes nothing";
    EXPECT_EQ(log.messages("RecentAAFStore: carrying"),
              std::vector<std::string>(2, "RecentAAFStore: carrying 1 recent(s) over from V1's recentAafs.json"));
    put(RecentAAFStore::firstVersionFileName, "[oops");
    EXPECT_TRUE(RecentAAFStore::load(dir).empty());
    EXPECT_EQ(log.messages("RecentAAFStore: carrying").back(),
              "RecentAAFStore: carrying 0 recent(s) over from V1's recentAafs.json");
    // The first version's file is consulted only while there is no current one. Here the current
    // file exists but holds an object instead of a list, so the result is empty.
    put(RecentAAFStore::fileName, "{}");
    EXPECT_TRUE(RecentAAFStore::load(dir).empty()) << "an unreadable current file does not fall back";
}

// The label counts calendar days in the given zone, not spans of 24 hours. One to six days back
// are named in words; older days and days still to come show the date, without a year. In the last
// row the opening is later than now, yet in Tokyo both fall on 8 March, so it reads Today.
TEST_F(Store, RecentAAFRelativeDates) {
    struct Case {
        const char* opened;
        const char* now;
        const char* paris;
        const char* tokyo;
    };
    for (const Case& c : std::initializer_list<Case>{
             // 23:50 and 00:10 in Paris; 07:50 and 08:10 of one day in Tokyo.
             {"2025-03-06T22:50:00Z", "2025-03-06T23:10:00Z", "Yesterday", "Today"},
             {"2025-03-07T08:00:00Z", "2025-03-07T20:00:00Z", "Today", "Yesterday"},
             {"2025-03-04T12:00:00Z", "2025-03-07T12:00:00Z", "3 days ago", "3 days ago"},
             {"2025-03-01T12:00:00Z", "2025-03-07T12:00:00Z", "6 days ago", "6 days ago"},
             {"2025-02-28T12:00:00Z", "2025-03-07T12:00:00Z", "Feb 28", "Feb 28"},
             {"2025-03-04T23:30:00Z", "2025-03-07T12:00:00Z", "2 days ago", "2 days ago"},
             {"2024-12-31T23:30:00Z", "2025-03-07T12:00:00Z", "Jan 1", "Jan 1"},
             {"2025-03-09T12:00:00Z", "2025-03-07T12:00:00Z", "Mar 9", "Mar 9"},
             {"2025-03-08T01:00:00Z", "2025-03-07T22:00:00Z", "Mar 8", "Today"},
         }) {
        RecentAAF entry{"/a.aaf", *Date::fromIso8601(c.opened), 1};
        const Date now = *Date::fromIso8601(c.now);
        EXPECT_EQ(entry.relativeDateLabel(now, "Europe/Paris"), c.paris) << c.opened << " at " << c.now;
        EXPECT_EQ(entry.relativeDateLabel(now, "Asia/Tokyo"), c.tokyo) << c.opened << " at " << c.now;
    }
}

TEST_F(Store, SessionDataFirstVersion) {
    using Audio = SessionData::AudioMediaOption;
    // expect edits a default SessionData into the wanted result, so an empty function means the
    // text changes nothing.
    struct Case {
        const char* v1;
        std::function<void(SessionData&)> expect;
    };
    // Whole numbers from 0 to 10,000,000 are taken, both ends included. Anything else, such as -1,
    // 250.5 or a quoted "250", gives the default of 1000 and is not clamped to the nearest end.
    auto handle = [](std::int64_t ms) { return [ms](SessionData& d) { d.handleSizeMilliseconds = ms; }; };
    // Four parts are needed, or the result is all zeros. Each part is padded and capped, so
    // 25:61:61:40 becomes 23:59:59:29, and an empty or non-numeric part counts as 0, so 10::x:5
    // becomes 10:00:00:05. A value that is no string leaves the default.
    auto timecode = [](const char* tc) { return [tc](SessionData& d) { d.mappedStartTimecode = tc; }; };
    for (const Case& c : std::initializer_list<Case>{
             {"{}", [](SessionData&) {}},
             {"not json", [](SessionData&) {}},
             {"[1, 2]", [](SessionData&) {}},
             {R"({"importsClipGain":false,"importsVolumeAutomation":false,"importsClipsAndMedia":false})",
              [](SessionData&) {}},
             {R"({"handleSize":-1})", handle(1000)},
             {R"({"handleSize":10000001})", handle(1000)},
             {R"({"handleSize":0})", handle(0)},
             {R"({"handleSize":10000000})", handle(10'000'000)},
             {R"({"handleSize":250.5})", handle(1000)},
             {R"({"handleSize":"250"})", handle(1000)},
             {R"({"timecodeMapTarget":"1:2:3:4"})", timecode("01:02:03:04")},
             {R"({"timecodeMapTarget":"10:00:00"})", timecode("00:00:00:00")},
             {R"({"timecodeMapTarget":"25:61:61:40"})", timecode("23:59:59:29")},
             {R"({"timecodeMapTarget":"10::x:5"})", timecode("10:00:00:05")},
             {R"({"timecodeMapTarget":10})", [](SessionData&) {}},
             {R"({"audioMediaOption":"forseToTargetSession"})",
              [](SessionData& d) { d.audioMediaOption = Audio::forceToTargetSessionFormat; }},
             {R"({"audioMediaOption":"consolidateFromSource"})",
              [](SessionData& d) { d.audioMediaOption = Audio::consolidateFromSource; }},
             {R"({"audioMediaOption":"somethingElse","mainPlaylistOption":"doNotImport"})",
              [](SessionData& d) { d.mainPlaylistOption = SessionData::MainPlaylistOption::doNotImport; }},
             {R"({"videoMediaOption":"importAsOfflineSatellite","timecodeMapping":"mapStartTimecode",
                  "adjustSessionStartToMatchSource":true})",
              [](SessionData& d) {
                  d.videoMediaOption = SessionData::VideoMediaOption::importAsOfflineSatellite;
                  d.timecodeMapping = SessionData::TimecodeMapping::mapStartTimecode;
                  // The first version spells this key adjustSessionStartToMatchSource. The current
                  // spelling, with adjusts, is ignored there, as the last row shows.
                  d.adjustsSessionStartToMatchSource = true;
              }},
             {R"({"adjustsSessionStartToMatchSource":true,"timecodeMapping":3})", [](SessionData&) {}},
         }) {
        SessionData expected;
        c.expect(expected);
        // One bad value costs only its own option: somethingElse is passed over while doNotImport
        // beside it is taken.
        EXPECT_EQ(SessionDataStore::migrated(c.v1), expected) << c.v1;
    }
}

// The first version's file serves until a change writes the current one, which from then on is the
// only one read.
TEST_F(Store, SessionDataStoreReadsTheFirstVersionUntilItsFirstChange) {
    testing::LogCapture log;
    put(SessionDataStore::firstVersionFileName, R"({"handleSize":500,"audioMediaOption":"forseToTargetSession"})");
    SessionDataStore store(dir);
    EXPECT_EQ(store.sessionData().handleSizeMilliseconds, 500);
    EXPECT_EQ(fileCount(), 1u) << "loading writes nothing";
    EXPECT_EQ(log.messages("SessionDataStore: carrying"),
              std::vector<std::string>{"SessionDataStore: carrying the options over from V1's sessionData.json"});
    SessionData changed = store.sessionData();
    changed.importsClipGain = false;
    store.update(changed);
    // The old option name is translated on loading, so the new file holds the current spelling
    // although only importsClipGain was changed.
    EXPECT_EQ(read(SessionDataStore::fileName)["audioMediaOption"], "forceToTargetSessionFormat");
    EXPECT_EQ(SessionDataStore(dir).sessionData(), changed);

    // In the current file the misspelt option makes the whole file unreadable.
    put(SessionDataStore::fileName, R"({"audioMediaOption":"forseToTargetSession","handleSizeMilliseconds":5})");
    EXPECT_EQ(SessionDataStore(dir).sessionData(), SessionData{});
    EXPECT_EQ(log.messages("SessionDataStore: sessionData-v2.json unreadable").size(), 1u);
    // A missing key is different from a bad value: it takes its default and the rest of the file
    // still counts.
    put(SessionDataStore::fileName, R"({"importsClipGain":false})");
    SessionData expected;
    expected.importsClipGain = false;
    EXPECT_EQ(SessionDataStore(dir).sessionData(), expected) << "a missing handle size reads 1000";
}

TEST_F(Store, SettingsManagerStartsEmptyAndWritesNothing) {
    SettingsManager manager(dir);
    EXPECT_EQ(manager.importSettings(), ImportSettings{});
    EXPECT_EQ(manager.templatePath(), std::nullopt);
    EXPECT_EQ(manager.outputDevices(), std::nullopt);
    EXPECT_TRUE(manager.presets().empty());
    EXPECT_EQ(manager.activePresetName(), std::nullopt);
    // Equal to what the manager already holds, so it creates no file.
    manager.update(ImportSettings{});
    EXPECT_EQ(fileCount(), 0u);
}

// Settings saved once, the factory categories among them, come back as they were saved.
TEST_F(Store, SettingsSavedAndReopenedAreTheSame) {
    ImportSettings settings;
    // Flipping the default makes the settings differ from the manager's own; an equal update would
    // leave nothing to reopen.
    settings.createsBackup = !settings.createsBackup;
    {
        SettingsManager manager(dir);
        manager.update(settings);
        manager.savePreset("Features", settings);
        // Both files must be on disk before the second manager reads them in its constructor.
        settle();
    }
    SettingsManager reopened(dir);
    EXPECT_EQ(reopened.importSettings().categorySettings, CategorySettings::factory());
    EXPECT_EQ(reopened.importSettings(), settings);
    ASSERT_EQ(reopened.presets().size(), 1u);
    EXPECT_EQ(reopened.presets()[0].settings, settings);
}

// The call throws to its caller on the wrong thread and leaves no file behind.
TEST_F(Store, SavingOffTheMainThreadIsRefused) {
    SettingsManager manager(dir);
    std::thread other(
        [&] { EXPECT_THROW(manager.savePreset("Dialog", ImportSettings{}), std::logic_error); });
    // The join must come before the count, so that the refused call is over when the folder is
    // looked at.
    other.join();
    EXPECT_EQ(fileCount(), 0u);
}

TEST_F(Store, SettingsManagerLoadsItsFiles) {
    put(SettingsManager::importSettingsFile, R"({"namingStyle":"uppercase"})");
    put(SettingsManager::audioDeviceFile, R"({"uid":"hw:1","name":"Monitors"})");
    put(SettingsManager::presetsFile, R"({"activePresetName":"TV","presets":[{"name":"TV","settings":{}}]})");
    // The template path is stored as plain text and trimmed on reading. It must also exist: the
    // test's own folder passes, while missing.ptx below reads as no template.
    put(SettingsManager::templateFile, "  " + dir.string() + "\n");
    SettingsManager manager(dir);
    EXPECT_EQ(manager.importSettings().namingStyle, ImportSettings::NamingStyle::uppercase);
    EXPECT_EQ(manager.outputDevices(), (AudioOutputDevice{"hw:1", "Monitors"}));
    ASSERT_EQ(manager.presets().size(), 1u);
    EXPECT_EQ(manager.activePresetName(), "TV");
    EXPECT_EQ(manager.templatePath(), dir.string());

    put(SettingsManager::importSettingsFile, "{not json");
    // Without its list the presets file is unreadable as a whole, so the active name TV is dropped
    // too.
    put(SettingsManager::presetsFile, R"({"activePresetName":"TV"})");
    put(SettingsManager::templateFile, (dir / "missing.ptx").string());
    SettingsManager damaged(dir);
    EXPECT_EQ(damaged.importSettings(), ImportSettings{});
    EXPECT_TRUE(damaged.presets().empty());
    EXPECT_EQ(damaged.activePresetName(), std::nullopt);
    EXPECT_EQ(damaged.templatePath(), std::nullopt);
}

TEST_F(Store, SettingsManagerPresets) {
    SettingsManager manager(dir);
    // A name is trimmed before it is used, and one with nothing left is not saved.
    manager.savePreset("   \n", ImportSettings{});
    EXPECT_EQ(fileCount(), 0u);

    ImportSettings backup;
    backup.createsBackup = true;
    manager.savePreset("  Features  ", ImportSettings{});
    manager.savePreset("TV", ImportSettings{});
    // After trimming, this is the name of the first preset, so its settings are replaced in place.
    // It keeps index 0 and becomes active again.
    manager.savePreset("Features", backup);
    ASSERT_EQ(manager.presets().size(), 2u);
    EXPECT_EQ(manager.presets()[0].name, "Features");
    EXPECT_TRUE(manager.presets()[0].settings.createsBackup);
    EXPECT_EQ(manager.activePresetName(), "Features");

    std::string long50(50, 'x');
    manager.savePreset(long50, ImportSettings{});
    EXPECT_EQ(manager.presets().back().name, std::string(40, 'x'));
    // The accent sits on the 45th e, past the cut, so 40 plain letters remain.
    manager.savePreset(std::string(45, 'e') + "\u0301", ImportSettings{}); // 40 characters, accents included
    EXPECT_EQ(manager.presets().back().name, std::string(39, 'e') + "e");

    manager.deletePreset("Nothing");
    // An unknown name removes nothing; this one is the last saved and therefore active, so the
    // active name goes with it.
    manager.deletePreset(manager.presets().back().name);
    EXPECT_EQ(manager.activePresetName(), std::nullopt);
    Json file = read(SettingsManager::presetsFile);
    // Having no active preset is written as a missing key, not as null.
    EXPECT_FALSE(file.contains("activePresetName"));
    EXPECT_EQ(file["presets"].size(), 3u);

    // Changing only the active name is saved as well, as the reloaded manager shows.
    manager.setActivePresetName("TV");
    settle();
    SettingsManager reloaded(dir);
    ASSERT_EQ(reloaded.presets().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(reloaded.presets()[i].name, manager.presets()[i].name);
        EXPECT_EQ(reloaded.presets()[i].settings.createsBackup, manager.presets()[i].settings.createsBackup);
    }
    EXPECT_EQ(reloaded.activePresetName(), "TV");
}

TEST_F(Store, SettingsManagerDeviceAndFailures) {
    SettingsManager manager(dir);
    manager.setOutputDevices({std::nullopt, "Monitors"});
    settle();
    // Deleting the file makes a write visible: the same device set again must not bring it back,
    // which shows that an equal value is not written. A changed uid with the same name does count
    // as a change.
    fs::remove(dir / SettingsManager::audioDeviceFile);
    manager.setOutputDevices({std::nullopt, "Monitors"});
    settle();
    EXPECT_FALSE(fs::exists(dir / SettingsManager::audioDeviceFile));
    manager.setOutputDevices({"hw:2", "Monitors"});
    EXPECT_EQ(read(SettingsManager::audioDeviceFile), Json::parse(R"({"uid":"hw:2","name":"Monitors"})"));

    SettingsManager failing(unwritable());
    ImportSettings changed;
    changed.colorStyle = ImportSettings::ColorStyle::none;
    failing.update(changed);
    failing.savePreset("A", changed);
    EXPECT_EQ(failing.importSettings(), changed);
    EXPECT_EQ(failing.activePresetName(), "A");
}

// These actions keep presets in memory only, with the manager's rules: saving an existing name
// replaces it, the last saved is active, and deleting the active one leaves none active.
TEST_F(Store, InertPresetActions) {
    auto actions = SettingsPresetActions::inert();
    actions.save("A", ImportSettings{});
    ImportSettings backup;
    backup.createsBackup = true;
    actions.save("A", backup);
    actions.save("B", ImportSettings{});
    ASSERT_EQ(actions.presets().size(), 2u);
    EXPECT_TRUE(actions.presets()[0].settings.createsBackup);
    EXPECT_EQ(actions.activeName(), "B");
    actions.delete_("B");
    EXPECT_EQ(actions.activeName(), std::nullopt);
    actions.setActive("A");
    EXPECT_EQ(actions.activeName(), "A");
    // The copy deletes and the original sees it, so a copied set of actions is no snapshot.
    auto copy = actions; // copies share the holder
    copy.delete_("A");
    EXPECT_TRUE(actions.presets().empty());
}

// Each setting comes from its own first-version file, and the active preset's name from the import
// settings. The device file there is plain text, so it gives a trimmed name and no uid.
TEST_F(Store, SettingsManagerCarriesTheFirstVersionOver) {
    put(SettingsManager::v1ImportSettingsFile, R"({"createBackup":true,"activePresetName":"Film"})");
    put(SettingsManager::v1TemplateFile, dir.string() + "\n");
    put(SettingsManager::v1AudioDeviceFile, "   Studio Monitors\n");
    // Only the middle element survives: the first has an empty name, the last has settings that
    // are no object. The leading space of " Film" is kept, unlike in a newly saved name.
    put(SettingsManager::v1PresetsFile,
        R"([{"name":"","settings":{}},{"name":" Film","settings":{"namingStyle":"lowercase"}},
                                           {"name":"TV","settings":3}])");
    for (int start = 0; start < 2; ++start) {
        testing::LogCapture log;
        SettingsManager manager(dir);
        EXPECT_TRUE(manager.importSettings().createsBackup);
        EXPECT_EQ(manager.templatePath(), dir.string());
        EXPECT_EQ(manager.outputDevices(), (AudioOutputDevice{std::nullopt, "Studio Monitors"}));
        ASSERT_EQ(manager.presets().size(), 1u);
        EXPECT_EQ(manager.presets()[0].name, " Film");
        EXPECT_EQ(manager.presets()[0].settings.namingStyle, ImportSettings::NamingStyle::lowercase);
        EXPECT_EQ(manager.activePresetName(), "Film");
        EXPECT_EQ(log.messages("SettingsManager:"),
                  (std::vector<std::string>{
                      "SettingsManager: carrying the import settings over from V1's importSettings.json",
                      "SettingsManager: carrying 1 preset(s) over from V1's importSettingsPresets.json"}));
        EXPECT_EQ(fileCount(), 4u) << "start " << start; // only the first version's files
    }
    // Only white space is left here, which means no device, not one with an empty name.
    put(SettingsManager::v1AudioDeviceFile, " \n\t");
    EXPECT_EQ(SettingsManager(dir).outputDevices(), std::nullopt);
}

// A current file shuts out its first-version counterpart, file by file, even when it cannot be
// decoded. Nothing is merged: createBackup is true in the old file, yet createsBackup stays false.
TEST_F(Store, SettingsManagerSecondVersionWins) {
    put(SettingsManager::v1ImportSettingsFile, R"({"createBackup":true,"activePresetName":"Film"})");
    put(SettingsManager::v1PresetsFile, R"([{"name":"Film","settings":{}}])");
    put(SettingsManager::v1AudioDeviceFile, "Studio Monitors");
    put(SettingsManager::importSettingsFile, R"({"namingStyle":"uppercase"})");
    put(SettingsManager::presetsFile, R"({"presets":[{"name":"TV","settings":{}}]})");
    put(SettingsManager::audioDeviceFile, R"({"uid":3})");
    testing::LogCapture log;
    SettingsManager manager(dir);
    EXPECT_FALSE(manager.importSettings().createsBackup);
    EXPECT_EQ(manager.importSettings().namingStyle, ImportSettings::NamingStyle::uppercase);
    ASSERT_EQ(manager.presets().size(), 1u);
    EXPECT_EQ(manager.presets()[0].name, "TV");
    EXPECT_EQ(manager.activePresetName(), std::nullopt); // the first version's active name is not consulted
    EXPECT_EQ(manager.outputDevices(), std::nullopt);    // undecodable, and no fall-back either
    EXPECT_TRUE(log.messages("SettingsManager:").empty());

    put(SettingsManager::importSettingsFile, "{not json");
    put(SettingsManager::presetsFile, "[]");
    SettingsManager damaged(dir);
    EXPECT_EQ(damaged.importSettings(), ImportSettings{});
    EXPECT_TRUE(damaged.presets().empty());
    EXPECT_EQ(damaged.activePresetName(), std::nullopt);
    // The same capture was empty before the second manager was built, so both lines come from it.
    EXPECT_EQ(
        log.messages("SettingsManager:"),
        (std::vector<std::string>{"SettingsManager: importSettings-v2.json unreadable, using the defaults",
                                  "SettingsManager: importSettingsPresets-v2.json unreadable, no presets"}));
}

// Follows one failed write from the log line to saveFailures, then to its clearing once the same
// file is written.
TEST_F(Store, SettingsManagerPublishesAFailedWriteUntilItsFileIsWritten) {
    fs::path folder = unwritable();
    // Held by pointer so that the test can release it while a write is pending.
    auto manager = std::make_unique<SettingsManager>(folder);
    int told = 0;
    manager->observe([&] { ++told; });
    ImportSettings changed;
    changed.colorStyle = ImportSettings::ColorStyle::none;
    {
        testing::LogCapture log;
        manager->update(changed);
        settle();
        EXPECT_EQ(manager->importSettings(), changed);
        auto lines = log.messages("SettingsManager:");
        ASSERT_EQ(lines.size(), 1u);
        // Only the start is compared, since the reason after it comes from the failed write and
        // may vary.
        EXPECT_TRUE(lines[0].starts_with("SettingsManager: could not save importSettings-v2.json: "))
            << lines[0];
    }
    ASSERT_EQ(manager->saveFailures().size(), 1u);
    EXPECT_FALSE(manager->saveFailures().at(SettingsManager::importSettingsFile).empty());
    EXPECT_EQ(told, 2); // the value, then the failure

    // With the blocker gone the folder can be created, so later writes succeed.
    fs::remove(dir / "blocker");
    // Failures are kept by file name, so a successful write of the device file does not clear the
    // one for the import settings.
    manager->setOutputDevices({std::nullopt, "Monitors"}); // another file: the failure stays
    settle();
    EXPECT_EQ(manager->saveFailures().size(), 1u);
    // The settings must change again, because an equal update writes nothing and would leave the
    // failure standing.
    changed.createsBackup = true;
    manager->update(changed);
    settle();
    EXPECT_TRUE(manager->saveFailures().empty());
    Json written = parseJsonText(*SettingsFiles::read(folder / SettingsManager::importSettingsFile));
    EXPECT_EQ(written["createsBackup"], true);
    // The colour style was set in the update that failed. It reaches the disk now because the
    // whole settings are written, not only the last change.
    EXPECT_EQ(written["colorStyle"], "none");

    manager->setOutputDevices({"x", "Other"});
    manager.reset(); // released while its write is under way
    // The outcome of that write arrives here, after the manager is gone, and must not touch it.
    settle();
}

} // namespace
} // namespace kadro
