/*
 * Runs the classifier against a throwaway shell script that takes the place of the helper program
 * and notes its arguments on every run, so the tests can check the command line, the cache and the
 * number of processes started. HelperRig holds the folder, the loop and the clock; a test sets the
 * clock and installs a script, then calls make() and awaits classify() on the loop. Log messages
 * are compared as whole strings, so a change of their wording breaks these tests.
 */
#include "KadroApp/Classification/Kelvrin/KelvrinLightClassifier.h"
#include "KadroApp/KadroAppFixtures/KelvrinErrorPrinting.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>

namespace kadro {

namespace {

using namespace std::chrono_literals;
using Calls = std::vector<std::pair<std::int64_t, std::int64_t>>;

// Each call draws a new clip ID, so two requests for the same path and span still belong to
// different clips. A cache hit between them must therefore come from path and span.
AudioClassificationRequest lightRequest(const std::string& path, std::optional<std::int64_t> start = {},
                                        std::optional<std::int64_t> end = {}) {
    return AudioClassificationRequest{EntityID<Clip>{Uuid::random()}, path, start, end};
}

// The helper program: a shell script in the bundle's helpers folder that counts its runs.
struct HelperRig {
    testing::ScratchFolder bundle;
    testing::TestLoop loop;
    // make() hands this pointer to the classifier, so a test that wants another clock must replace
    // it before that call.
    std::shared_ptr<Clock> clock = ContinuousClock::shared();

    BundledTools tools() const { return {bundle / "Helpers", bundle / "Resources"}; }
    std::filesystem::path runs() const { return bundle / "runs"; }

    // The line that records the arguments comes before the body, so a run that fails or is killed
    // later still counts. The single quotes keep a folder path with spaces in one piece.
    void install(const std::string& body) {
        const auto file = bundle / "Helpers" / KelvrinLightClassifier::helperName;
        testing::ScratchFolder::write(file, "#!/bin/sh\necho \"$@\" >> '" + runs().string() + "'\n" + body);
        // The script is started as a program, which needs the execute bit that a newly written
        // file normally lacks.
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }
    // One run writes one line, so newlines are counted; an argument with a newline in it would
    // count twice.
    std::size_t runCount() const {
        const auto text = testing::ScratchFolder::contents(runs());
        return std::size_t(std::count(text.begin(), text.end(), '\n'));
    }
    KelvrinLightClassifier make(int limit = 4, Duration timeout = 30s) {
        return KelvrinLightClassifier(loop.executor(), tools(), timeout, limit, true, clock);
    }
    // Turns a thrown KelvrinError into a value to compare. Other exceptions pass through and fail
    // the test, and nullopt means that classify() succeeded.
    std::optional<KelvrinError> failure(KelvrinLightClassifier& classifier,
                                             AudioClassificationRequest r) {
        try {
            loop.await(classifier.classify(std::move(r)));
        } catch (const KelvrinError& e) {
            return e;
        }
        return std::nullopt;
    }
};

const std::string speechOutput =
    "printf 'Key: MAIN_INSTRUMENT, Value: \"studio_speech\"\\nKey: CONFIDENCE, Value: 0.87\\n'\n";

TEST(KelvrinLightClassifier, CommandLine) {
    struct Case {
        std::optional<std::int64_t> start, end;
        std::vector<std::string> arguments;
    };
    // One bound is enough to add --samples, and a bound of 0 is passed on, unlike an absent one.
    const std::vector<Case> cases{
        {{}, {}, {"/a/b.wav"}},
        {48000, 96000, {"/a/b.wav", "--start", "48000", "--end", "96000", "--samples"}},
        {100, {}, {"/a/b.wav", "--start", "100", "--samples"}},
        {{}, 48000, {"/a/b.wav", "--end", "48000", "--samples"}},
        {-480, 0, {"/a/b.wav", "--start", "-480", "--end", "0", "--samples"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KelvrinLightClassifier::arguments(lightRequest("/a/b.wav", c.start, c.end)), c.arguments);

    HelperRig h;
    // A limit of 0 is raised to 1. No script is installed here, as these getters need none.
    const auto classifier = h.make(0);
    EXPECT_EQ(classifier.maxConcurrency(), 1);
    EXPECT_EQ(classifier.executable(), h.bundle / "Helpers" / "kelvrin-light");
    EXPECT_EQ(classifier.environment(),
              (std::map<std::string, std::string>{
                  {"PATH", "/usr/bin:/bin"}, {"LC_ALL", "C.UTF-8"}, {"KELVRIN_LIGHT_NO_DAEMON", "1"}}));
}

TEST(KelvrinLightClassifier, VerdictIsCached) {
    HelperRig h;
    h.install(speechOutput);
    auto classifier = h.make();
    const auto expected = MLClassification{ClipCategory::speech, "dx-studio-speech", 0.87, std::nullopt, std::nullopt};
    EXPECT_EQ(h.loop.await(classifier.classify(lightRequest("/a/b.wav", 0, 10))), expected);
    EXPECT_EQ(h.loop.await(classifier.classify(lightRequest("/a/b.wav", 0, 10))), expected);
    // A single line after two calls shows that the second was answered without starting the
    // helper.
    EXPECT_EQ(testing::ScratchFolder::contents(h.runs()), "/a/b.wav --start 0 --end 10 --samples\n");
}

TEST(KelvrinLightClassifier, FailedRuns) {
    struct Case {
        const char* name;
        std::string body;
        KelvrinError error;
        std::string log;
    };
    // The error keeps the output byte for byte, while the log line trims it: " broken \n" is
    // logged as "broken". Standard output is reported only where standard error is empty.
    const std::vector<Case> cases{
        {"exit 2 with standard output only", "echo ' broken '\nexit 2\n",
         KelvrinError::failed(2, " broken \n"), "KelvrinLight exited with 2 on b.wav: broken"},
        {"standard error wins", "echo out; echo err >&2; exit 3\n", KelvrinError::failed(3, "err\n"),
         "KelvrinLight exited with 3 on b.wav: err"},
        {"exit 0 with nothing", "exit 0\n", KelvrinError::noLabel(""),
         "KelvrinLight gave no usable verdict on b.wav: noLabel(output: \"\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case keeps the run count from carrying over.
        HelperRig h;
        h.install(c.body);
        testing::LogCapture log;
        auto classifier = h.make();
        EXPECT_EQ(h.failure(classifier, lightRequest("/a/b.wav")), c.error);
        // Failures are not cached: the helper runs again.
        EXPECT_EQ(h.failure(classifier, lightRequest("/a/b.wav")), c.error);
        EXPECT_EQ(h.runCount(), 2u);
        EXPECT_EQ(log.messages("KelvrinLight", "audio").front(), c.log);
    }
}

TEST(KelvrinLightClassifier, TimeOutOnTheInjectedClock) {
    HelperRig h;
    h.clock = std::make_shared<ManualClock>();
    // With exec the sleep replaces the shell, so killing the started process ends the sleep
    // itself. Without it a kill could reach only the shell and leave the sleep holding the output
    // open.
    h.install("exec /bin/sleep 30\n");
    testing::LogCapture log;
    auto classifier = h.make(4, 5s);
    EXPECT_EQ(h.failure(classifier, lightRequest("/a/b.wav")), KelvrinError::timedOut("/a/b.wav", 5s));
    EXPECT_EQ(log.messages("KelvrinLight", "audio"),
              std::vector<std::string>{"KelvrinLight killed after 5.0 seconds on b.wav"});
}

TEST(KelvrinLightClassifier, NoExecutable) {
    HelperRig h;
    testing::LogCapture log;
    auto classifier = h.make();
    const auto helper = h.bundle / "Helpers" / "kelvrin-light";
    EXPECT_EQ(h.failure(classifier, lightRequest("/a/b.wav")), KelvrinError::notInstalled(helper));
    Calls calls;
    auto progress = [&calls](std::int64_t done, std::int64_t total) { calls.emplace_back(done, total); };
    // The single form throws for a missing helper; the batch form logs the failure and leaves the
    // clip out of its result.
    EXPECT_TRUE(
        h.loop.await(classifier.classify({lightRequest("/a/b.wav"), lightRequest("/a/c.wav")}, progress))
            .empty());
    // The first line comes from the single call. The batch names b.wav twice because its warm-up
    // fails, leaves nothing in the cache, and the chunk tries the same clip again.
    EXPECT_EQ(log.messages("KelvrinLight", "audio"),
              (std::vector<std::string>{
                  "KelvrinLight could not start on b.wav: not installed at " + helper.string(),
                  "KelvrinLight could not start on b.wav: not installed at " + helper.string(),
                  "KelvrinLight could not start on b.wav: not installed at " + helper.string(),
                  "KelvrinLight could not start on c.wav: not installed at " + helper.string(),
                  "KelvrinLight classified 0/2 clips (4 parallel)"}));
}

TEST(KelvrinLightClassifier, Batches) {
    HelperRig h;
    h.install(speechOutput);
    testing::LogCapture log;
    auto classifier = h.make(4);
    Calls calls;
    auto progress = [&calls](std::int64_t done, std::int64_t total) { calls.emplace_back(done, total); };
    // One request: the warm-up runs the helper, the chunk finds its verdict in the cache.
    const auto one = lightRequest("/a/one.wav");
    const auto single = h.loop.await(classifier.classify({one}, progress));
    EXPECT_EQ(single.size(), 1u);
    EXPECT_TRUE(single.contains(one.clipID));
    EXPECT_EQ(h.runCount(), 1u);
    EXPECT_EQ(calls, (Calls{{1, 1}}));

    calls.clear();
    std::vector<AudioClassificationRequest> ten;
    // Ten different spans of one file, so no request can use the verdict of another.
    for (int i = 0; i < 10; ++i)
        ten.push_back(lightRequest("/a/ten.wav", i * 100, i * 100 + 50));
    EXPECT_EQ(h.loop.await(classifier.classify(ten, progress)).size(), 10u);
    // Progress comes once per chunk of at most four: 4, then 8, then the last two make 10.
    EXPECT_EQ(calls, (Calls{{4, 10}, {8, 10}, {10, 10}}));
    // One run from the single request plus ten here: the warm-up's verdict is reused by the first
    // chunk, so it costs no extra run.
    EXPECT_EQ(h.runCount(), 11u);
    // An empty batch returns at once with no progress call and no log line, hence still three
    // calls and two messages below.
    EXPECT_TRUE(h.loop.await(classifier.classify({}, progress)).empty());
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(log.messages("KelvrinLight", "audio"),
              (std::vector<std::string>{"KelvrinLight classified 1/1 clips (4 parallel)",
                                        "KelvrinLight classified 10/10 clips (4 parallel)"}));
}

} // namespace
} // namespace kadro
