/*
 * Drives the classifier on a test loop in two ways: with generated WAV files and model files in a
 * scratch folder, or with a fake window source that holds clips at a gate. The first way checks
 * verdicts, caching and the handling of silence; the second checks how many clips run at once, the
 * progress counts and cancellation. A gated batch is spawned detached, so a test learns of its end
 * by running the loop until the shared `results` gets a value. Nothing moves forward unless the
 * test awaits something or runs the loop.
 */
#include "KadroApp/Classification/Kelvrin/CoreMLAudioClassifier.h"
#include "KadroApp/Classification/Kelvrin/KelvrinError.h"

#include "KadroApp/KadroAppFixtures/KelvrinFixtures.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/detached.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace kadro {
namespace {

using Results = AudioClassifying::Results;

AudioClassificationRequest clipRequest(const std::filesystem::path& file,
                                       std::optional<std::int64_t> start = {},
                                       std::optional<std::int64_t> end = {}) {
    return AudioClassificationRequest{EntityID<Clip>{Uuid::random()}, file, start, end};
}

// Requests for clip1.wav ... clip<count>.wav in `folder`, whole.
std::vector<AudioClassificationRequest> numberedClips(const std::filesystem::path& folder, int count) {
    std::vector<AudioClassificationRequest> requests;
    for (int i = 1; i <= count; ++i)
        requests.push_back(clipRequest(folder / ("clip" + std::to_string(i) + ".wav")));
    return requests;
}

// The callback keeps a pointer to this log, so the log must stay at its address until the batch is
// over.
struct ProgressLog {
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    AudioClassifying::Progress callback() {
        return [this](std::int64_t done, std::int64_t total) { calls.emplace_back(done, total); };
    }
};

// A window source that parks every clip until the test releases it, recording starts and ends.
struct GatedStream {
    std::vector<std::string> events;
    // Keyed by bare file name, so two clips of the same name share a gate. A gate is made on first
    // access, by the stream or by the test, whichever comes first.
    std::map<std::string, OneShot<bool>> gates;

    CoreMLAudioClassifier::WindowStream source() {
        return [this](std::filesystem::path file, std::optional<std::int64_t>, std::optional<std::int64_t>,
                      std::size_t, KelvrinAudioWindows::Consume) { return parked(std::move(file)); };
    }
    // The stream outlives the classifier's reads.
    asio::awaitable<KelvrinAudioWindows::Summary> parked(std::filesystem::path file) {
        const auto name = file.filename().string();
        events.push_back("start " + name);
        // The coroutine waits on its own copy while the test resumes the gate in the map, so this
        // relies on copies sharing one state.
        auto gate = gates[name];
        co_await gate.wait();
        // Reached once the gate is released. A cancelled wait skips it, which is why the
        // cancellation test sees a start without an end.
        events.push_back("end " + name);
        co_return KelvrinAudioWindows::Summary{};
    }
    std::size_t starts() const {
        return std::size_t(std::count_if(events.begin(), events.end(),
                                         [](const auto& e) { return e.starts_with("start"); }));
    }
};

struct ClassifierRig {
    testing::ScratchFolder resources;
    testing::TestLoop loop;
    std::shared_ptr<KelvrinInference> inference;

    explicit ClassifierRig(bool withModels = true) {
        // The model files must be written before the inference object is made from their folders.
        // Without them the rig stands for a machine that has no model installed.
        if (withModels) testing::writeModels(resources.path());
        inference = std::make_shared<KelvrinInference>(resources / CoreMLAudioClassifier::frontEndFolder,
                                                       resources / CoreMLAudioClassifier::bodyFolder);
    }
    // With an empty `stream` the classifier reads the audio file itself, as the tests on written
    // WAV files need.
    CoreMLAudioClassifier make(int limit, CoreMLAudioClassifier::WindowStream stream = {}) {
        return CoreMLAudioClassifier(loop.executor(), inference, limit, std::move(stream));
    }
};

TEST(CoreMLAudioClassifier, ClassifiesAndCachesSpans) {
    ClassifierRig c;
    auto classifier = c.make(4);
    const auto tone = c.resources / "tone.wav";
    testing::writeWav(tone, 48000, 1, 12 * 48000,
                      [](std::int64_t i, int) { return 0.3f * std::sin(0.05f * float(i)); });
    // At 48 kHz, 480000 samples are the first 10 s of this 12 s file.
    const auto first = c.loop.await(classifier.classify(clipRequest(tone, 0, 480000)));
    ASSERT_TRUE(first.stemMasses);
    EXPECT_EQ(first.stemMasses->size(), 4u);
    // The same span of another clip reads no audio: the file is gone, the cache answers.
    std::filesystem::remove(tone);
    // `clipRequest` draws a random clip ID on every call, so this hit cannot come from the clip's
    // identity.
    EXPECT_EQ(c.loop.await(classifier.classify(clipRequest(tone, 0, 480000))), first);
    // A request without bounds is not answered by the entry for 0 to 480000, so the classifier has
    // to open the removed file and throws.
    EXPECT_THROW(c.loop.await(classifier.classify(clipRequest(tone))), KelvrinError);
}

TEST(CoreMLAudioClassifier, SilenceAndNonFiniteWindows) {
    ClassifierRig c;
    auto classifier = c.make(2);
    const auto silent = c.resources / "silent.wav";
    testing::writeWav(silent, 32000, 1, 5 * 32000, [](std::int64_t, int) { return 0.0f; });
    const auto broken = c.resources / "nan.wav";
    // Every sample is NaN, so no window gives usable logits. The 12 s make two windows and both
    // are dropped: the log line counts 2, and the verdict is unknown at 0.6, not the answer for
    // silence.
    testing::writeWav(broken, 32000, 1, 12 * 32000,
                      [](std::int64_t, int) { return std::numeric_limits<float>::quiet_NaN(); });
    testing::LogCapture log;
    const auto silence = c.loop.await(classifier.classify(clipRequest(silent)));
    EXPECT_EQ(silence, (MLClassification{ClipCategory::others, std::nullopt, 1.0, std::nullopt, std::nullopt}));
    // An empty span is silence too.
    EXPECT_EQ(c.loop.await(classifier.classify(clipRequest(silent, 100, 100))), silence);
    const auto notFound = c.loop.await(classifier.classify(clipRequest(broken)));
    EXPECT_EQ(notFound, (MLClassification{ClipCategory::unknown, std::nullopt, 0.6, std::nullopt, std::nullopt}));
    EXPECT_EQ(log.messages("Kelvrin dropped", "audio"),
              std::vector<std::string>{"Kelvrin dropped 2 window(s) with non-finite logits on nan.wav"});
}

TEST(CoreMLAudioClassifier, OutputOfASpan) {
    using Summary = KelvrinAudioWindows::Summary;
    const Summary loud{320000, 0, 0.5};
    KelvrinRules::Logits row;
    // exp(-1000) underflows to zero, so the two entries set below hold the whole softmax mass.
    // Their shares 0.61234 and 0.38766 add up to 1, so they come back unchanged except for
    // rounding to four decimals: 0.6123 and 0.3877.
    row.fill(-1000);
    row[0] = std::log(0.61234);
    row[9] = std::log(0.38766);
    const auto verdict = CoreMLAudioClassifier::output(loud, {row});
    EXPECT_EQ(verdict.label, "sync_dialogue");
    EXPECT_EQ(verdict.stem, "dialogue");
    EXPECT_EQ(verdict.confidence, 0.6123);
    EXPECT_EQ(verdict.stemMasses, (std::map<ClipCategory, double>{{ClipCategory::speech, 0.6123},
                                                                  {ClipCategory::music, 0.0},
                                                                  {ClipCategory::sfx, 0.3877},
                                                                  {ClipCategory::others, 0.0}}));
    const KelvrinLightOutput silence{"silence", 1.0, "silence", std::nullopt, false};
    // None of these has logits, and each differs from `loud`: the first is zero throughout, the
    // second has 0.0009 in place of 0.5, the third has a 1 in the middle field. Any of these
    // differences is enough for the silence answer.
    for (const auto& summary : {Summary{0, 0, 0}, Summary{320000, 0, 0.0009}, Summary{320000, 1, 0.5}})
        EXPECT_EQ(CoreMLAudioClassifier::output(summary, {}), silence);
    // A loud span without logits is not silence; it gets a label of its own.
    EXPECT_EQ(CoreMLAudioClassifier::output(loud, {}).label, "others (not found)");
}

// The batch's results into the test's `results`; the classifier outlives the run of the loop.
asio::awaitable<void> classifyInto(std::optional<Results>& results, CoreMLAudioClassifier& classifier,
                                   std::vector<AudioClassificationRequest> requests,
                                   AudioClassifying::Progress progress) {
    // Set after the whole batch has returned, so `results.has_value()` marks the end. The requests
    // and the callback are taken by value because the coroutine outlasts the call that starts it.
    results = co_await classifier.classify(std::move(requests), std::move(progress));
}

// A batch of `count` numbered clips classified `limit` at a time over a gated stream on the rig's loop;
// `cancel` stops it.
struct GatedBatch {
    // Order matters here: the classifier is built from the rig and the gated stream, so both come
    // before it, and the tests unpack the members by position with a structured binding.
    ClassifierRig c;
    GatedStream gated;
    CoreMLAudioClassifier classifier;
    ProgressLog progress;
    std::optional<Results> results;
    asio::cancellation_signal cancel;

    GatedBatch(int limit, int count) : classifier(c.make(limit, gated.source())) {
        // This queues the batch; no clip starts until the test runs the loop. `detached` discards
        // an exception, so a batch that threw would leave `results` empty.
        asio::co_spawn(
            c.loop.context(),
            classifyInto(results, classifier, numberedClips(c.resources.path(), count), progress.callback()),
            asio::bind_cancellation_slot(cancel.slot(), asio::detached));
    }
};

TEST(CoreMLAudioClassifier, FifthClipStartsAfterTheFirstEnds) {
    GatedBatch batch(4, 5);
    auto& [c, gated, classifier, progress, results, cancel] = batch;
    c.loop.runUntil([&] { return gated.starts() == 4; });
    // Four clips are parked and the limit is 4. The extra 50 ms give a fifth clip the chance to
    // start too early.
    c.loop.context().run_for(std::chrono::milliseconds(50));
    EXPECT_EQ(gated.starts(), 4u);
    gated.gates["clip1.wav"].resume(true);
    c.loop.runUntil([&] { return gated.starts() == 5; });
    // Skips the four opening starts. The end of clip 1 must come before the start of clip 5, or
    // five clips would have been open at once.
    EXPECT_EQ(std::vector<std::string>(gated.events.begin() + 4, gated.events.end()),
              (std::vector<std::string>{"end clip1.wav", "start clip5.wav"}));
    // Released out of order on purpose: progress counts finished clips, so it still climbs from 1
    // to 5.
    for (const auto* name : {"clip3.wav", "clip5.wav", "clip2.wav", "clip4.wav"})
        gated.gates[name].resume(true);
    c.loop.runUntil([&] { return results.has_value(); });
    EXPECT_EQ(results->size(), 5u);
    EXPECT_EQ(progress.calls,
              (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
}

// No model is the expected state here: every clip fails, and that is said once, as a notice.
TEST(CoreMLAudioClassifier, WithoutModelsEveryClipFailsWithOneNotice) {
    ClassifierRig c(false);
    GatedStream gated;
    testing::LogCapture log;
    // A limit of 0 is raised to 1, as the next check and the "1 at a time" in the log show.
    auto classifier = c.make(0, gated.source());
    EXPECT_EQ(classifier.maxConcurrency(), 1);
    // Prewarming already gives the notice, so the batch below must not repeat it.
    c.loop.await(classifier.prewarm());
    const auto missing =
        KelvrinError::modelMissing(c.resources / CoreMLAudioClassifier::frontEndFolder);
    const std::vector<std::string> notice{std::string("No audio model installed (") + missing.what() +
                                          "): clips are classified without audio evidence"};
    EXPECT_EQ(log.messages("No audio model", "audio"), notice);
    EXPECT_TRUE(log.messages("Kelvrin models", "audio").empty());
    std::vector<AudioClassificationRequest> requests;
    // The start differs per request, giving five distinct spans of one file.
    for (int i = 0; i < 5; ++i)
        requests.push_back(clipRequest(c.resources / "a.wav", i));
    ProgressLog progress;
    // Failed clips are left out of the results but still count as progress. The source is not
    // opened for any of them.
    EXPECT_TRUE(c.loop.await(classifier.classify(requests, progress.callback())).empty());
    EXPECT_EQ(progress.calls.size(), 5u);
    EXPECT_EQ(gated.starts(), 0u);
    EXPECT_EQ(log.messages("Kelvrin classified", "audio"),
              std::vector<std::string>{"Kelvrin classified 0/5 clips (1 at a time)"});
    EXPECT_TRUE(log.messages("Kelvrin gave no verdict", "audio").empty());
    EXPECT_EQ(log.messages("No audio model", "audio"), notice) << "once for the classifier's life";
    // An empty batch reports no progress, so the count stays at the five calls from before.
    EXPECT_TRUE(c.loop.await(classifier.classify({}, progress.callback())).empty());
    EXPECT_EQ(progress.calls.size(), 5u);
}

TEST(CoreMLAudioClassifier, CancelledBatchStartsNoNewClip) {
    GatedBatch batch(1, 3);
    auto& [c, gated, classifier, progress, results, cancel] = batch;
    c.loop.runUntil([&] { return gated.starts() == 1; });
    // Clip 1 is still parked, and its gate is never released; the cancellation alone has to end
    // the wait.
    cancel.emit(asio::cancellation_type::terminal);
    c.loop.runUntil([&] { return results.has_value(); });
    EXPECT_TRUE(results->empty());
    EXPECT_EQ(gated.events, std::vector<std::string>{"start clip1.wav"});
    // The interrupted clip counts as done, while the two that had not started are not reported.
    // The batch returns an empty result instead of throwing.
    EXPECT_EQ(progress.calls, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 3}}));
}

} // namespace
} // namespace kadro
