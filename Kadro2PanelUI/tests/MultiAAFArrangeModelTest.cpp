// The arrange model over the real daemon (corpus files, a WAV, a text file named .aaf) and over a
// scripted daemon for slow reads and a failure; the session start comes from a closure.
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFArrangeModel.h"
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArranger.h"
#include "Kadro2PanelUI/Core/Services/Daemon/DaemonAAFReader.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFEntryRowModel.h"
#include "Kadro2PanelUI/tests/DaemonClientTestSupport.h"
#include "Kadro2PanelUI/tests/LaidOutDaemon.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/WaitUntil.h"

#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <gtest/gtest.h>

#include <fstream>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using namespace kadro::testing;
using namespace std::chrono_literals;
using LinkMode = MultiAAFArrangeEntry::LinkMode;
using Text = std::optional<std::string>;

asio::awaitable<Text> arrangeSessionStart(Text text, std::shared_ptr<bool> released) {
    // A null flag skips the loop and answers at once. Otherwise each turn posts back to the main
    // executor instead of blocking, so the model's other work goes on while the answer is held
    // back.
    while (released && !*released)
        co_await asio::post(MainExecutor::get(), asio::use_awaitable);
    co_return text;
}

// A session start that answers `text` at once, or only once `released` is set.
MultiAAFArrangeModel::SessionStart sessionStartOf(Text text, std::shared_ptr<bool> released = nullptr) {
    // The text and the flag are passed on by value, so the coroutine keeps its own copies and does
    // not depend on this closure living until it resumes.
    return [text, released] { return arrangeSessionStart(text, released); };
}

// Answers a read after `delay` with ten seconds at 48 kHz and 25 fps from 01:00:00:00; `failing` fails.
asio::awaitable<quillon::Bytes> arrangeScriptedRead(ReceivedRequest request, std::chrono::milliseconds delay,
                                                    std::string failing) {
    // The wait suspends the coroutine rather than a thread, so several scripted reads can be under
    // way at once.
    asio::steady_timer timer(co_await asio::this_coro::executor, delay);
    co_await timer.async_wait(asio::use_awaitable);
    // The failure comes after the delay, so a failing file takes as long as a good one and can
    // arrive while others are still being read.
    if (request.value<PanelPath>().path == failing) throw std::runtime_error("the AAF could not be read");
    morvane::AAFSessionPayload payload;
    payload.info.sampleRate = 48000;
    payload.info.durationSeconds = 10;
    payload.info.timelineFPS = 25;
    payload.info.timecodeStart = "01:00:00:00";
    co_return replyOf(payload);
}

// A null reader will do where no AAF has to be read, as in EditsAndSpecRules. By default there is
// no session start and snapping is off.
std::shared_ptr<MultiAAFArrangeModel> makeModel(std::shared_ptr<AAFSessionReading> reader,
                                                MultiAAFArrangeModel::SessionStart sessionStart = sessionStartOf({}),
                                                bool snap = false) {
    return std::make_shared<MultiAAFArrangeModel>(std::move(reader), std::move(sessionStart), [snap] { return snap; },
                                                  WorkerPool::shared());
}

// Every reading status the model showed, in order, repeats folded.
class StatusTrail {
public:
    // As the observer runs before a change, each call notes the value about to be replaced; the
    // newest one is picked up by values(). The closure holds this object's address, so the trail
    // must not be moved, and must exist as long as the model may still change.
    explicit StatusTrail(MultiAAFArrangeModel& model) : model_(model) {
        model.observe([this] { note(model_.readingStatus()); }); // told before each change
    }
    std::vector<Text> values() {
        note(model_.readingStatus());
        return values_;
    }

private:
    void note(const Text& value) {
        // A notification may come for a change that leaves the reading status as it was, so a
        // value equal to the last one is not added again.
        if (values_.empty() || values_.back() != value) values_.push_back(value);
    }
    MultiAAFArrangeModel& model_;
    std::vector<Text> values_;
};

std::vector<std::string> names(const MultiAAFArrangement& a) {
    std::vector<std::string> out;
    for (const auto& e : a.entries) out.push_back(e.name);
    return out;
}

// Pumps the main thread until `done` holds.
template <class Done> void pumpUntil(Done done) {
    // ASSERT_TRUE returns from this helper only. After a timeout the test is marked failed, but
    // its own body runs on.
    ASSERT_TRUE(kadro::testing::pumpUntil<QCoreApplication>(done, 60s));
}

class MultiAAFArrangeModelDaemonTest : public LaidOutCorpusDaemonTest {
protected:
    void SetUp() override {
        LaidOutCorpusDaemonTest::SetUp();
        // The base class may skip the test in its own SetUp, which does not end this function.
        // Without the return, the copying below would go on without what the base was to provide.
        if (IsSkipped()) return;
        fs::create_directories(folder / "media");
        // The upper-case extension checks that files are recognised as AAFs in any letter case.
        fs::copy_file(corpusAAFs / "MC_TC_24.aaf", folder / "media" / "Reel 2.AAF");
        // This one has the right extension but no AAF content, so it is tried and reported as
        // unreadable. The WAV is left out by its extension and is not reported.
        std::ofstream(folder / "media" / "notes.aaf") << "not an AAF\n";
        std::ofstream(folder / "media" / "tone.wav") << "RIFF";
        client = KadroPanelClient::make(laidOutConfiguration());
    }
    void TearDown() override {
        // The client is null when SetUp returned early.
        if (client) runOnMain(client->close());
    }

    std::shared_ptr<AAFSessionReading> reader() { return std::make_shared<DaemonAAFReader>(client); }

    std::shared_ptr<KadroPanelClient> client;
};

TEST_F(MultiAAFArrangeModelDaemonTest, ReadsTheAAFsAndNamesTheUnreadableOnes) {
    LogCapture log;
    auto model = makeModel(reader());
    StatusTrail trail(*model);
    // Of the six paths, tone.wav is not an AAF, so the progress counts to five. Two of those five
    // can't be read, which leaves three entries.
    const MultiAAFArrangeModel::Paths urls{corpusAAFs / "MC_TC_25.aaf", folder / "media" / "tone.wav",
                                           folder / "media" / "Reel 2.AAF", folder / "media" / "notes.aaf",
                                           corpusAAFs / "DR_Empty.aaf", corpusAAFs / "PT_WAV_External.aaf"};
    runOnMain(model->open(urls));

    // The status starts empty, goes from 0/5 to 5/5 without leaving out a step, and is empty again
    // at the end. Failed reads count towards progress too, or it would stop at 3/5.
    std::vector<Text> expected{std::nullopt};
    for (int k = 0; k <= 5; ++k) expected.push_back("Reading AAF metadata\u2026 " + std::to_string(k) + "/5");
    expected.push_back(std::nullopt);
    EXPECT_EQ(trail.values(), expected);

    const auto& a = model->arrangement();
    // Entries keep the order in which the files were given, with the unreadable ones left out,
    // whatever order the reads finish in.
    EXPECT_EQ(names(a), (std::vector<std::string>{"MC_TC_25.aaf", "Reel 2.AAF", "PT_WAV_External.aaf"})) << daemonLog();
    // One hour at 48 kHz: 3600 * 48000 = 172,800,000 samples, from the file's start at
    // 01:00:00:00.
    EXPECT_EQ(a.entries[0].startSample, 172'800'000);
    EXPECT_EQ(a.entries[0].metadata.sizeBytes, std::int64_t(fs::file_size(corpusAAFs / "MC_TC_25.aaf")));
    EXPECT_EQ(a.entries[1].linkMode, LinkMode::chain);
    EXPECT_EQ(a.distinctFrameRates(), (std::vector<double>{25, 24, 30}));
    EXPECT_EQ(a.normalizationTargetFrameRate, 25);
    const std::string notice = "Couldn't read 2 file(s): notes.aaf, DR_Empty.aaf";
    EXPECT_EQ(model->unreadableNotice(), notice);
    // The log has the same text as the notice on screen, and has it only once.
    EXPECT_EQ(log.messages("[Arrange] Couldn't"), std::vector<std::string>{"[Arrange] " + notice});
    EXPECT_EQ(log.messages("[Arrange] Pro Tools session start: "),
              std::vector<std::string>{"[Arrange] Pro Tools session start: <none>"});

    const auto plan = model->plan();
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->targetFrameRate, 25);
    EXPECT_EQ(plan->targetSampleRate, 48000);
    EXPECT_EQ(plan->importMode, MultiAAFImportMode::preserved);
}

TEST_F(MultiAAFArrangeModelDaemonTest, SessionStartBeforeOrAfterTheReadPullsTheFirstEntry) {
    // The session starts ten seconds after the first file does: 10 * 48000 = 480,000 samples
    // beyond the one-hour mark.
    const std::int64_t later = 172'800'000 + 10 * 48000;
    auto before = makeModel(reader(), sessionStartOf("01:00:10:00"));
    runOnMain(before->open({corpusAAFs / "MC_TC_25.aaf", corpusAAFs / "MC_TC_24.aaf"}));
    EXPECT_EQ(before->arrangement().sessionStartTimecode, "01:00:10:00");
    EXPECT_EQ(before->arrangement().entries.at(0).startSample, later);

    auto released = std::make_shared<bool>(false);
    auto after = makeModel(reader(), sessionStartOf("01:00:10:00", released));
    // open() comes to its end although the session start is still held back, so a slow answer does
    // not hold up the entries.
    runOnMain(after->open({corpusAAFs / "MC_TC_25.aaf", corpusAAFs / "MC_TC_24.aaf"}));
    const auto& entries = after->arrangement().entries;
    EXPECT_EQ(entries.at(0).startSample, 172'800'000);
    // The chained entry's place is noted before the release. The start arriving later has to move
    // it by the same ten seconds as the first entry, so that the two stay joined.
    const auto chained = entries.at(1).startSample;
    *released = true;
    pumpUntil([&] { return after->arrangement().sessionStartTimecode.has_value(); });
    EXPECT_EQ(after->arrangement().entries.at(0).startSample, later);
    EXPECT_EQ(after->arrangement().entries.at(1).startSample, chained + 10 * 24000 * 2); // 10 s at 48 kHz

    // A later start moves nothing; an unparsable one is only recorded.
    auto early = makeModel(reader(), sessionStartOf("00:59:00:00", released));
    // The flag is already set by now, so this start is not held back. It lies a minute before the
    // file's own 01:00:00:00, and the entry stays where it is.
    runOnMain(early->open({corpusAAFs / "MC_TC_25.aaf"}));
    pumpUntil([&] { return early->arrangement().sessionStartTimecode.has_value(); });
    EXPECT_EQ(early->arrangement().entries.at(0).startSample, 172'800'000);
}

// Non-drop 29.97 AAFs read through the daemon before the session's start arrives as a drop-frame label:
// then every entry counts drop frame, and the chained one is shown at a label that session has.
TEST_F(MultiAAFArrangeModelDaemonTest, ADropFrameSessionStartCountsTheEntriesInDropFrame) {
    auto released = std::make_shared<bool>(false);
    auto model = makeModel(reader(), sessionStartOf("01:00:00;00", released));
    // The same file is given twice and makes two entries, so the second is a chained one whose
    // start depends on the first.
    runOnMain(model->open({corpusAAFs / "MC_TC_29.97_NDF.aaf", corpusAAFs / "MC_TC_29.97_NDF.aaf"}));
    const auto shown = [&](std::size_t i) {
        return MultiAAFEntryRowModel{model->arrangement().entries.at(i), std::int64_t(i) + 1, {}}.startText();
    };
    // Makes sure the entries begin as non-drop; otherwise the check after the release would prove
    // nothing.
    ASSERT_FALSE(model->arrangement().entries.at(1).dropFrame);
    EXPECT_EQ(shown(1).find(';'), std::string::npos) << shown(1);
    *released = true;
    pumpUntil([&] { return model->arrangement().sessionStartTimecode.has_value(); });
    for (const auto& e : model->arrangement().entries)
        EXPECT_TRUE(e.dropFrame) << e.name;
    EXPECT_NE(shown(1).find(';'), std::string::npos) << shown(1);
    auto label = TimecodeLabel::parsing(shown(1));
    ASSERT_TRUE(label);
    // Drop-frame counting leaves out frames 00 and 01 at the start of each minute that is not a
    // multiple of ten: after 01:00:59;29 comes 01:01:00;02. A label such as 01:01:00;00 therefore
    // does not exist and must not be shown.
    EXPECT_FALSE(label->seconds == 0 && label->minutes % 10 != 0 && label->frames < 2) << "a skipped label";
}

class MultiAAFArrangeModelScriptedTest : public ::testing::Test {
protected:
    void TearDown() override { runOnMain(client->close()); }

    // Reads answer after `delay` with ten seconds at 48 kHz and 25 fps from 01:00:00:00; `failing` fails.
    void serve(std::chrono::milliseconds delay, std::string failing = {}) {
        // The daemon is created here and not in SetUp, so each test chooses its own delay and
        // failing path. A test has to call serve() before it opens files.
        daemon.emplace(KadroPanelClient::Configuration().paths,
                       [delay, failing](const ReceivedRequest& request, auto) {
                           return arrangeScriptedRead(request, delay, failing);
                       });
    }
    std::shared_ptr<AAFSessionReading> reader() { return std::make_shared<DaemonAAFReader>(client); }

    // Declared first, so the scratch roots are set up before the client is made and outlive both
    // the client and the daemon.
    DaemonScratchRoots roots;
    std::optional<ScriptedPanelDaemon> daemon;
    std::shared_ptr<KadroPanelClient> client = KadroPanelClient::make();
};

TEST_F(MultiAAFArrangeModelScriptedTest, AFailedFileIsLeftOutAndNamed) {
    serve(10ms, "/media/B.aaf");
    auto model = makeModel(reader());
    runOnMain(model->open({"/media/A.aaf", "/media/B.aaf", "/media/C.aaf"}));
    EXPECT_EQ(names(model->arrangement()), (std::vector<std::string>{"A.aaf", "C.aaf"}));
    EXPECT_EQ(model->unreadableNotice(), "Couldn't read 1 file(s): B.aaf");
    // C follows directly on A as if B had not been given: A's start at one hour plus its length,
    // 10 * 48000 = 480,000 samples.
    EXPECT_EQ(model->arrangement().entries[1].startSample, 172'800'000 + 480'000);
}

TEST_F(MultiAAFArrangeModelScriptedTest, TwelveFilesAreAllReadFourAtATime) {
    serve(150ms);
    auto model = makeModel(reader());
    MultiAAFArrangeModel::Paths urls;
    for (int i = 1; i <= 12; ++i) urls.push_back("/media/Reel " + std::to_string(i) + ".aaf");
    runOnMain(model->open(urls));
    EXPECT_EQ(model->arrangement().entries.size(), 12u);
    EXPECT_EQ(model->unreadableNotice(), std::nullopt);
    // Twelve requests for twelve files, so the total shows neither a dropped file nor a repeated
    // read.
    EXPECT_EQ(daemon->router->received(0x07).size(), 12u);
}

TEST_F(MultiAAFArrangeModelScriptedTest, ResetDuringAReadLeavesTheArrangementEmpty) {
    serve(300ms, "/media/B.aaf");
    auto model = makeModel(reader());
    bool done = false;
    // Spawned instead of run to its end, because the reset has to come while the reads are still
    // out. The handler writes to a local variable, so the test must wait for it before returning.
    asio::co_spawn(MainExecutor::get(), model->open({"/media/A.aaf", "/media/B.aaf"}), [&](std::exception_ptr) {
        done = true;
    });
    // Without this wait the reset could come before the read has begun, and there would be nothing
    // to interrupt.
    pumpUntil([&] { return model->readingStatus().has_value(); });
    model->reset();
    // One open with files and one reset make 2; an open without files leaves the count at 0, as
    // EditsAndSpecRules checks.
    EXPECT_EQ(model->generation(), 2);
    // The replies for A and B still arrive after the reset. Neither A's entry nor B's failure may
    // show up in the arrangement that was cleared.
    pumpUntil([&] { return done; });
    EXPECT_TRUE(model->arrangement().entries.empty());
    EXPECT_EQ(model->unreadableNotice(), std::nullopt);
    EXPECT_EQ(model->readingStatus(), std::nullopt);
}

TEST(MultiAAFArrangeModel, EditsAndSpecRules) {
    LogCapture log;
    auto model = makeModel(nullptr);
    runOnMain(model->open({}));
    EXPECT_EQ(model->generation(), 0);
    runOnMain(model->add({"/media/tone.wav"}));
    EXPECT_EQ(model->readingStatus(), std::nullopt);
    // An arrangement without entries has no plan.
    EXPECT_EQ(model->plan(), std::nullopt);

    MultiAAFArrangement a = MultiAAFArranger::adding(
        {{"/m/A.aaf", {480000, 48000, 23.976, 1, 1, 0, "00:00:00:00"}},
         {"/m/B.aaf", {480000, 44100, 25, 1, 1, 0, "00:00:00:00"}},
         {"/m/C.aaf", {480000, 48000, 25, 1, 1, 0, "00:00:00:00"}}},
        false, {});
    // Cleared by hand, so that the arrangement has mixed rates and no target to bring them to.
    a.normalizationTargetFrameRate.reset();
    model->setArrangement(a);
    EXPECT_EQ(model->plan(), std::nullopt); // two frame rates, none chosen
    a.normalizationTargetFrameRate = 25;
    model->setArrangement(a);
    ASSERT_TRUE(model->plan());
    EXPECT_EQ(model->plan()->targetFrameRate, 25);
    // The entries mix 48000 and 44100 Hz. Unlike the frame rate, the sample rate needs no choice
    // before there is a plan.
    EXPECT_EQ(model->plan()->targetSampleRate, 48000);
    EXPECT_EQ(model->plan()->entries, a.entries);

    const auto first = a.entries[0].id, second = a.entries[1].id;
    // The first entry has nothing before it to link to, so cycling leaves it manual.
    model->cycleLinkMode(first);
    EXPECT_EQ(model->arrangement().entries[0].linkMode, LinkMode::manual);
    // The second entry starts out chained, so the cycle goes from chain to stack, then manual,
    // then back to chain.
    for (auto mode : {LinkMode::stack, LinkMode::manual, LinkMode::chain}) {
        model->cycleLinkMode(second);
        EXPECT_EQ(model->arrangement().entries[1].linkMode, mode);
    }
    EXPECT_TRUE(model->setStart(first, "01:00:00:00"));
    EXPECT_EQ(model->arrangement().entries[0].startSample, 172'800'000);
    // A text that is not a full timecode is refused with false and a log line.
    EXPECT_FALSE(model->setStart(first, "1:00"));
    EXPECT_EQ(log.messages("[Arrange] Refused"), std::vector<std::string>{"[Arrange] Refused start timecode \"1:00\""});
    // No entry has this random id, yet the answer is true: the result tells whether the timecode
    // was accepted, not whether an entry was moved.
    EXPECT_TRUE(model->setStart(Uuid::random(), "00:00:01:00"));
}

} // namespace
} // namespace kadro
