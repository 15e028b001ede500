// The arrangement screen's logic without widgets: Next, drops on rows, edits, the notice timer on a
// manual clock, the banner texts and what a row shows.
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArranger.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFArrangeScreen.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFBannerTexts.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFColumns.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFEntryRowModel.h"
#include "Kadro2PanelUI/tests/DaemonClientTestSupport.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Testing/WaitUntil.h"

#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>
#include <gtest/gtest.h>

namespace kadro {
namespace {

using namespace std::chrono_literals;
using namespace kadro::testing;

// A reader whose reads end only once `released` is set.
class ScreenHeldReader final : public AAFSessionReading {
public:
    // Posting back between the checks lets the screen and the timers run while the read is held.
    // The path plays no part, so every file reads as ten seconds at 48 kHz.
    asio::awaitable<morvane::AAFSessionPayload> session(std::filesystem::path) override {
        while (!released) co_await asio::post(MainExecutor::get(), asio::use_awaitable);
        morvane::AAFSessionPayload p;
        p.info.sampleRate = 48000;
        p.info.durationSeconds = 10;
        co_return p;
    }
    asio::awaitable<morvane::AAFSessionPayload> extractSession(std::filesystem::path of) override {
        return session(std::move(of));
    }
    asio::awaitable<morvane::AAFCheckResult> check(std::filesystem::path) override { co_return morvane::AAFCheckResult{}; }
    bool released = false;
};

// For checks that something does not happen, where there is no condition to wait for. It gives
// pending work 20 rounds of at most a millisecond each.
void pumpScreen() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

template <class Done> void pumpScreenUntil(Done done) {
    // A timeout ends only this helper, so the test goes on with a recorded failure.
    ASSERT_TRUE(kadro::testing::pumpUntil<QCoreApplication>(done, 30s));
}

MultiAAFArrangement screenReels(double secondRate = 25) {
    // The metadata starts with the length in samples and the sample rate: 480000 / 48000 makes
    // each reel ten seconds long.
    auto meta = [](double fps) { return MultiAAFArrangeEntry::Metadata{480000, 48000, fps, 1, 1, 0, "00:00:00:00"}; };
    return MultiAAFArranger::adding({{"/m/A", meta(25)}, {"/m/B", meta(secondRate)}, {"/m/C", meta(25)}}, false, {});
}

std::string screenOrder(const MultiAAFArrangement& a) {
    std::string out;
    // The reels are named by a single letter, so an order reads as a word such as "CAB".
    for (const auto& e : a.entries) out += e.name;
    return out;
}

struct MultiAAFScreenFixture : ::testing::Test {
    std::shared_ptr<ScreenHeldReader> reader = std::make_shared<ScreenHeldReader>();
    std::shared_ptr<MultiAAFArrangeModel> model = std::make_shared<MultiAAFArrangeModel>(
        reader, []() -> asio::awaitable<std::optional<std::string>> { co_return std::nullopt; },
        [] { return false; }, WorkerPool::shared());
    // Sleeps on this clock end only when a test advances it, so the notice's four seconds take no
    // real time.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    std::vector<MultiAAFArrangePlan> nexts;
    int previous = 0;
    // Declared last: it is built from the model and the clock, and its closures write to nexts and
    // previous, so all of these must exist before it and be destroyed after it.
    MultiAAFArrangeScreen screen{model, clock, [this] { ++previous; },
                                 [this](const MultiAAFArrangePlan& s) { nexts.push_back(s); }};
};

TEST_F(MultiAAFScreenFixture, NextNeedsAPlanAndNoReadUnderWay) {
    EXPECT_FALSE(screen.isNextEnabled());
    // Called directly, past the disabled state, to show that next() itself does nothing without a
    // plan.
    screen.next();
    EXPECT_TRUE(nexts.empty());

    auto twoRates = screenReels(23.976);
    // The two rates need a target. Clearing it takes the plan away until chooseFrameRate sets one.
    twoRates.normalizationTargetFrameRate.reset();
    model->setArrangement(twoRates);
    EXPECT_FALSE(screen.isNextEnabled());
    screen.chooseFrameRate(23.976);
    EXPECT_TRUE(screen.isNextEnabled());
    screen.next();
    ASSERT_EQ(nexts.size(), 1u);
    EXPECT_EQ(nexts[0].targetFrameRate, 23.976);

    screen.addFiles({"/m/D.aaf"});
    // The held reader keeps this read open for as long as the checks need.
    pumpScreenUntil([&] { return model->readingStatus().has_value(); });
    // The plan for the three earlier reels still stands, so it is the read alone that disables
    // Next.
    EXPECT_TRUE(model->plan());
    EXPECT_FALSE(screen.isNextEnabled());
    reader->released = true;
    pumpScreenUntil([&] { return !model->readingStatus(); });
    EXPECT_TRUE(screen.isNextEnabled());
    EXPECT_EQ(model->arrangement().entries.size(), 4u);

    screen.previous();
    EXPECT_EQ(previous, 1);
}

TEST_F(MultiAAFScreenFixture, DropsOnRowsReorder) {
    struct Case {
        int dragged, row;
        double y;
        std::string order;
        bool accepted;
    };
    // The half of the row that is hit decides the gap: above 30 it is the one before the row, from
    // 30 on the one after. C dropped on row 0 at 10 goes into gap 0 and gives "CAB"; at 40 it goes
    // into gap 1 and gives "ACB". A dropped on row 1 at 29 goes into gap 1, just below itself, so
    // nothing moves, yet the drop is accepted. A on row 2 at 45 goes into gap 3, the end, and
    // gives "BCA".
    for (const auto& c : std::vector<Case>{{2, 0, 10, "CAB", true},
                                           {2, 0, 40, "ACB", true},
                                           {0, 1, 40, "BAC", true},
                                           {0, 0, 10, "ABC", true},
                                           {0, 0, 50, "ABC", true},
                                           {0, 1, 29, "ABC", true},
                                           {0, 2, 45, "BCA", true},
                                           {1, 2, 31, "ACB", true}}) {
        model->setArrangement(screenReels());
        // A copy, as performDrop takes the list of entries while the model's own order is
        // changing.
        const auto entries = model->arrangement().entries;
        EXPECT_FALSE(screen.acceptsDrop());
        EXPECT_EQ(screen.dragStarted(entries[std::size_t(c.dragged)].id), entries[std::size_t(c.dragged)].id.text());
        EXPECT_TRUE(screen.acceptsDrop());
        screen.dropUpdated(c.row, c.y);
        const auto gap = c.y < 30 ? c.row : c.row + 1;
        EXPECT_TRUE(screen.showsGapLine(gap));
        EXPECT_FALSE(screen.showsGapLine(gap + 1));
        EXPECT_EQ(screen.performDrop(c.row, c.y, entries), c.accepted);
        EXPECT_EQ(screenOrder(model->arrangement()), c.order) << c.dragged << " on " << c.row << " at " << c.y;
        // A finished drop clears both the dragged id and the gap, or the line would stay on the
        // screen and the next drop would move the old entry.
        EXPECT_FALSE(screen.draggedID());
        EXPECT_FALSE(screen.dropGap());
    }
    // Leaving a row clears only its own gaps; a drop without a drag, or of an entry gone since, fails.
    const auto entries = model->arrangement().entries;
    screen.dragStarted(entries[0].id);
    screen.dropUpdated(1, 40);
    // The gap is 2, the lower edge of row 1. Leaving row 0 must not clear it, because the exit of
    // one row may come after the pointer has already entered the next.
    screen.dropExited(0);
    EXPECT_EQ(screen.dropGap(), 2);
    screen.dropExited(1);
    EXPECT_EQ(screen.dropGap(), std::nullopt);
    screen.dragStarted(Uuid::random());
    EXPECT_FALSE(screen.performDrop(0, 10, entries));
    // The first attempt ended the drag even though it failed, so this second one is a drop without
    // any drag.
    EXPECT_FALSE(screen.performDrop(0, 10, entries));
    EXPECT_EQ(model->arrangement().entries, entries);

    // The last case of the table left the order "ACB", so deleting the first entry, A, gives "CB".
    screen.deleteEntry(entries[0].id);
    EXPECT_EQ(screenOrder(model->arrangement()), "CB");
}

// The clock's parked sleeps wake through the timer's own executor, so the test waits for their effect.
TEST_F(MultiAAFScreenFixture, TheNoticeLeavesFourSecondsAfterItsLastChange) {
    auto parked = [&](std::size_t n) { return [this, n] { return clock->parkedSleeps() == n; }; };
    model->setUnreadableNotice("Couldn't read 1 file(s): A.aaf");
    // The timer must be asleep before the clock moves. An advance made earlier would not count
    // towards its four seconds.
    pumpScreenUntil(parked(1));
    clock->advance(3s);
    model->setUnreadableNotice("Couldn't read 1 file(s): B.aaf");
    // Two sleeps begun in all but only one still parked means the timer for A was cancelled and
    // the one for B has taken over.
    pumpScreenUntil([&] { return clock->sleeps().size() == 2 && clock->parkedSleeps() == 1; });
    // Now at five seconds: past the first timer's end at four, but short of the second's at 3 + 4
    // = 7.
    clock->advance(2s); // the first timer was cancelled and left the new text
    pumpScreen();
    EXPECT_EQ(model->unreadableNotice(), "Couldn't read 1 file(s): B.aaf");
    // Seven seconds, when the second timer is due.
    clock->advance(2s);
    pumpScreenUntil([&] { return !model->unreadableNotice(); });

    model->setUnreadableNotice("again");
    pumpScreenUntil(parked(1));
    clock->advance(3s);
    model->setUnreadableNotice("again"); // the same text does not restart the timer
    pumpScreen();
    // The third sleep belongs to the first "again"; a restart would have made a fourth.
    EXPECT_EQ(clock->sleeps().size(), 3u);
    // Three seconds and one make four since "again" first appeared, so the notice goes on its
    // original time.
    clock->advance(1s);
    pumpScreenUntil([&] { return !model->unreadableNotice() && clock->parkedSleeps() == 0; });
}

TEST(MultiAAFBannerTexts, MixedRatesMessageMenuAndModes) {
    auto meta = [](double fps) { return MultiAAFArrangeEntry::Metadata{480000, 48000, fps, 1, 1, 0, "00:00:00:00"}; };
    // The rates are given out of order and 25 comes twice; the message has to sort them and name
    // each once.
    auto a = MultiAAFArranger::adding({{"/m/A", meta(29.97)}, {"/m/B", meta(23.976)}, {"/m/C", meta(25)},
                                       {"/m/D", meta(25)}},
                                      false, {});
    a.importMode = MultiAAFImportMode::consolidated;
    EXPECT_EQ(MultiAAFBannerTexts::frameRateMessage(a),
              "AAFs with mixed FPS detected: 23.976, 25, 29.97. Consolidated shares tracks across frame rates: "
              "double-check clip positions after import.");
    a.importMode = MultiAAFImportMode::preserved;
    EXPECT_EQ(MultiAAFBannerTexts::frameRateMessage(a), "AAFs with mixed FPS detected: 23.976, 25, 29.97.");

    a.normalizationTargetFrameRate.reset(); // the label and check mark follow the suggestion
    // With no target chosen, the title shows 25, the rate that two of the four AAFs share.
    EXPECT_EQ(MultiAAFBannerTexts::frameRateMenuTitle(a), "25 fps");
    using Item = MultiAAFBannerTexts::MenuItem;
    EXPECT_EQ(MultiAAFBannerTexts::frameRateMenu(a),
              (std::vector<Item>{{23.976, "23.976 fps", false}, {25, "25 fps", true}, {29.97, "29.97 fps", false}}));
    a.normalizationTargetFrameRate = 29.97;
    EXPECT_EQ(MultiAAFBannerTexts::frameRateMenuTitle(a), "29.97 fps");
    EXPECT_TRUE(MultiAAFBannerTexts::frameRateMenu(a)[2].checked);
    // A rate is marked drop-frame as the row badges mark it, when every AAF at it starts drop-frame.
    auto dfMeta = [](double fps, const char* start) {
        return MultiAAFArrangeEntry::Metadata{480000, 48000, fps, 1, 1, 0, start};
    };
    const struct {
        const char* second;
        const char* message;
        const char* menuTitle;
    } dropCases[] = {{"01:00:00;00", "AAFs with mixed FPS detected: 25, 29.97 DF.", "29.97 fps DF"},
                     {"01:00:00:00", "AAFs with mixed FPS detected: 25, 29.97.", "29.97 fps"}};
    for (const auto& c : dropCases) {
        // Two AAFs run at 29.97 and only the second one's start varies. With ";" on both, the rate
        // is marked "DF"; one start with ":" is enough to drop the mark.
        auto mixed = MultiAAFArranger::adding({{"/m/A", dfMeta(29.97, "01:00:00;00")}, {"/m/B", dfMeta(29.97, c.second)},
                                               {"/m/C", dfMeta(25, "01:00:00:00")}},
                                              false, {});
        mixed.importMode = MultiAAFImportMode::preserved;
        mixed.normalizationTargetFrameRate = 29.97;
        EXPECT_EQ(MultiAAFBannerTexts::frameRateMessage(mixed), c.message) << c.second;
        EXPECT_EQ(MultiAAFBannerTexts::frameRateMenuTitle(mixed), c.menuTitle) << c.second;
        // Index 1, as the menu is sorted and 25 comes before 29.97.
        EXPECT_EQ(MultiAAFBannerTexts::frameRateMenu(mixed)[1].title, c.menuTitle) << c.second;
    }
    // An arrangement without entries still has a rate to show, 25.
    EXPECT_EQ(MultiAAFBannerTexts::selectedFrameRate({}), 25);

    EXPECT_EQ(MultiAAFBannerTexts::modeTitle(MultiAAFImportMode::consolidated), "Consolidated");
    EXPECT_NE(MultiAAFBannerTexts::modeHelp(MultiAAFImportMode::preserved).find("own block of tracks"),
              std::string::npos);
}

TEST(MultiAAFEntryRowModel, WhatARowShows) {
    MultiAAFEntryRowModel row;
    row.entry.name = "Reel 1.aaf";
    // The length is 3661.5 seconds: one hour, one minute, one second and half a second more. Half
    // of 25 frames is 12.5, cut down to 12, hence 01:01:01:12. The size of 1,572,864 bytes is 1.5
    // * 1024 * 1024, shown as 1.5 MB.
    row.entry.metadata = {48000 * 3661 + 24000, 48000, 25, 1, 340, 1'572'864, "00:00:00:00"};
    row.entry.startSample = 172'800'000;
    row.number = 7;
    EXPECT_EQ(row.numberText(), "07");
    EXPECT_EQ(row.infoLine(), "1.5 MB \u00b7 1 track \u00b7 340 clips");
    EXPECT_EQ(row.durationText(), "01:01:01:12");
    EXPECT_EQ(row.startText(), "01:00:00:00");
    EXPECT_EQ(row.frameRateText(), "25");
    EXPECT_EQ(row.overlapText(), std::nullopt);
    // The narrow badge: no trailing zeros; a drop-frame AAF (its start says so) is marked, a whole
    // drop-frame count read at 1000/1001 of it; the tooltip in full.
    const struct {
        double fps;
        const char* start;
        const char* badge;
        const char* tooltip;
    } rates[] = {{30000.0 / 1001, "01:00:00;00", "29.97 DF", "29.970 fps drop-frame"},
                 {30, "01:00:00;00", "29.97 DF", "29.970 fps drop-frame"},
                 {30000.0 / 1001, "01:00:00:00", "29.97", "29.970 fps"},
                 {24000.0 / 1001, "00:59:58:00", "23.976", "23.976 fps"}};
    // The ";" in the start marks a file as drop-frame, not its rate: 30000/1001 appears both with
    // and without the mark. A plain 30 with ";" is shown as 29.97 as well.
    for (const auto& r : rates) {
        auto shown = row;
        shown.entry.metadata.frameRate = r.fps;
        shown.entry.metadata.startTimecode = r.start;
        EXPECT_EQ(shown.frameRateText(), r.badge) << r.start;
        EXPECT_EQ(shown.frameRateTooltip(), r.tooltip) << r.start;
    }
    // A drop-frame AAF's start and duration are drop-frame labels; others keep ":".
    const struct {
        double fps;
        const char* start;
        std::int64_t startSample, durationSamples;
        const char* startText;
        const char* durationText;
    } fields[] = {{30000.0 / 1001, "01:00:00;00", 172'799'827, 48000 * 600, "01:00:00;00", "00:10:00;00"},
                  {30, "01:00:00;00", 172'799'827, 48000 * 60, "01:00:00;00", "00:00:59;28"},
                  {30000.0 / 1001, "01:00:00:00", 172'800'000, 48000 * 60, "01:00:00:00", "00:01:00:00"},
                  {25, "01:00:00:00", 172'800'000, 48000 * 60, "01:00:00:00", "00:01:00:00"}};
    // One hour of drop-frame labels is 107,892 frames; at 1001/30000 seconds each that is
    // 3599.9964 seconds, or 172,799,827 samples at 48 kHz. In the same way 60 seconds hold 1798
    // whole frames, which reads 00:00:59;28, while 600 seconds hold 17,982 and land exactly on
    // 00:10:00;00.
    for (const auto& f : fields) {
        auto shown = row;
        shown.entry.metadata.frameRate = f.fps;
        shown.entry.metadata.startTimecode = f.start;
        shown.entry.metadata.durationSamples = f.durationSamples;
        shown.entry.startSample = f.startSample;
        EXPECT_EQ(shown.startText(), f.startText) << f.fps << " " << f.start;
        EXPECT_EQ(shown.durationText(), f.durationText) << f.fps << " " << f.start;
    }
    // One of each: no "1 clips".
    auto single = row;
    single.entry.metadata.clipCount = 1;
    EXPECT_EQ(single.infoLine(), "1.5 MB \u00b7 1 track \u00b7 1 clip");
    EXPECT_FALSE(row.linkEnabled() && row.number == 1);
    // Holds the other row's number as it is shown, and is padded to two digits like the row's own.
    row.overlapsWith = 2;
    EXPECT_EQ(row.overlapText(), "Overlaps with AAF 02");
    row.number = 100;
    // Two digits are a minimum, so 100 is not cut.
    EXPECT_EQ(row.numberText(), "100");
    row.entry.metadata.sizeBytes = 0;
    EXPECT_EQ(row.infoLine().substr(0, 6), "0.0 MB");

    using L = MultiAAFArrangeEntry::LinkMode;
    struct Case {
        std::int64_t number;
        L mode;
        const char* symbol;
        bool enabled, tinted;
    };
    // The first row has its link disabled, as there is no entry above it. From the second row on
    // it is enabled in each mode, and tinted only where the mode ties the entry to another, chain
    // or stack.
    for (auto c : {Case{1, L::manual, "pencil", false, false}, Case{2, L::manual, "pencil", true, false},
                   Case{2, L::chain, "link", true, true}, Case{3, L::stack, "square.stack", true, true}}) {
        row.number = c.number;
        row.entry.linkMode = c.mode;
        EXPECT_EQ(row.linkSymbol(), c.symbol);
        EXPECT_EQ(row.linkEnabled(), c.enabled);
        EXPECT_EQ(row.linkTinted(), c.tinted);
    }
    row.entry.metadata.sampleRate = 0; // shown as zero rather than divided by
    EXPECT_EQ(row.startText(), "00:00:00:00");
}

TEST(MultiAAFColumns, FlexibleColumnsShareTheWidthBeyondTheFixedOnes) {
    // The widths left over go to the flexible columns in a ratio of 5 to 2, here 500 and 200.
    EXPECT_EQ(MultiAAFColumns::header(1082)[3], 500);
    EXPECT_EQ(MultiAAFColumns::header(1082)[4], 200);
    // A row has one more column ahead of the flexible ones than the header, so the same width of
    // 500 is found at index 4.
    EXPECT_EQ(MultiAAFColumns::row(1082)[4], 500);
    // When the offered width is less than the fixed columns need, the flexible ones stop at 0
    // instead of going negative, and the fixed ones, such as the 140 below, keep their size.
    EXPECT_EQ(MultiAAFColumns::header(300)[3], 0);
    EXPECT_EQ(MultiAAFColumns::header(300)[5], 140);
    double fixed = 0;
    // At width 0 the flexible columns add nothing, so the sum must come to the declared constant.
    // This fails when a fixed column is changed without it.
    for (double w : MultiAAFColumns::row(0)) fixed += w;
    EXPECT_EQ(fixed, MultiAAFColumns::fixedWidth);
}

} // namespace
} // namespace kadro
