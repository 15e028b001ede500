// Short clips sharing windows: the packing, the front end's segments against a clip looped over a
// window of its own, one reader aimed at span after span, and the classifier's verdicts against the
// verdicts of windows of their own.
#include "KadroApp/Classification/Kelvrin/CoreMLAudioClassifier.h"
#include "KadroApp/Classification/Kelvrin/KelvrinMelFrontEnd.h"
#include "KadroApp/Classification/Kelvrin/KelvrinRules.h"
#include "KadroApp/Classification/Kelvrin/KelvrinSharedWindows.h"
#include "KadroApp/Classification/Kelvrin/KelvrinShortSpans.h"
#include "KadroApp/Classification/Kelvrin/KelvrinSpanReader.h"

#include "KadroApp/KadroAppFixtures/KelvrinFixtures.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace kadro {
namespace {

using Segment = KelvrinMelFrontEnd::Segment;
constexpr std::size_t window = 320000;

std::vector<float> noise(std::size_t count, float scale, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-scale, scale);
    std::vector<float> out(count);
    for (auto& v : out)
        v = uniform(random);
    return out;
}

TEST(KelvrinSharedWindows, PacksClipsBackToBackAndOpensTheNextWindowWhenOneIsFull) {
    KelvrinSharedWindows packer(10);
    for (const auto& [tag, count] : std::vector<std::pair<std::size_t, std::size_t>>{{7, 4}, {8, 5}, {9, 2}, {3, 10}})
        packer.add(tag, std::vector<float>(count, float(tag)));
    EXPECT_EQ(packer.closedCount(), 2u);
    const auto closed = packer.take(false);
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[0].tags, (std::vector<std::size_t>{7, 8}));
    EXPECT_EQ(closed[0].samples.size(), 9u);
    EXPECT_EQ(closed[0].segments[1].offset, 4u);
    EXPECT_EQ(closed[0].segments[1].length, 5u);
    EXPECT_EQ(closed[1].tags, std::vector<std::size_t>{9});
    const auto rest = packer.take(true);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].tags, std::vector<std::size_t>{3});
    EXPECT_EQ(rest[0].samples, std::vector<float>(10, 3.0f));
    EXPECT_TRUE(packer.take(true).empty());
    EXPECT_THROW(packer.add(1, {}), std::invalid_argument);
    EXPECT_THROW(packer.add(1, std::vector<float>(11)), std::invalid_argument);
}

KelvrinManifest::Mel shippedMel() {
    KelvrinManifest::Mel mel;
    mel.bands = 64;
    mel.rangeDb = 80.0;
    return mel;
}

// A clip of a whole number of hops, shorter than a frame or as long as a window, in a segment gives the
// bits its looped window gives, also behind a louder clip in the same shared waveform.
TEST(KelvrinSharedWindows, SegmentOfWholeHopsGivesTheRowsOfItsLoopedWindow) {
    const KelvrinMelFrontEnd frontEnd(shippedMel());
    const auto loud = noise(4800, 0.9f, 1);
    for (const std::size_t length : {640u, 8000u, 96000u, 320000u}) {
        SCOPED_TRACE(length);
        const auto clip = noise(length, 0.05f, unsigned(length));
        const auto own = frontEnd(KelvrinTensor{{1, window}, KelvrinRules::fillWindow(clip, window)});
        KelvrinTensor shared{{1, 0}, length < window ? loud : std::vector<float>{}};
        shared.values.insert(shared.values.end(), clip.begin(), clip.end());
        const std::vector<Segment> segments{{shared.values.size() - length, length}};
        const auto rows = frontEnd.segments(shared, segments);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].shape, own.shape);
        EXPECT_EQ(rows[0].values, own.values);
    }
    const KelvrinTensor short_{{1, 100}, std::vector<float>(100)};
    EXPECT_THROW(frontEnd.segments(short_, std::vector<Segment>{{50, 51}}), std::invalid_argument);
    EXPECT_THROW(frontEnd.segments(short_, std::vector<Segment>{{0, 0}}), std::invalid_argument);
}

TEST(KelvrinSharedWindows, QuietTestOfALoopedClipMatchesItsLoopedWindow) {
    for (const std::size_t length : {3u, 7000u, 100000u}) {
        for (const float scale : {0.0015f, 0.0017f, 0.0019f}) {
            const auto clip = noise(length, scale, unsigned(length) + 5);
            const auto looped = KelvrinRules::fillWindow(clip, window);
            double squares = 0;
            for (const float v : looped)
                squares += double(v) * v;
            EXPECT_EQ(KelvrinShortSpans::quietWhenLooped(clip, window),
                      std::sqrt(squares / double(window)) < KelvrinSpanReader::quietRMS)
                << length << " samples at " << scale;
        }
    }
}

// One reader aimed at span after span of a 48 kHz stereo file reads what a new reader of each span
// reads: the converter starts afresh each time.
TEST(KelvrinSharedWindows, RestartedReaderReadsAsANewOne) {
    testing::ScratchFolder folder;
    const auto file = folder / "two.wav";
    testing::writeWav(file, 48000, 2, 5 * 48000,
                      [](std::int64_t i, int c) { return 0.3f * std::sin(0.01f * float(i) * float(c + 1)); },
                      testing::SampleFormat::pcm16);
    KelvrinSpanReader reader(file, 1000, 13000, 1);
    EXPECT_TRUE(reader.seeksExactly());
    EXPECT_EQ(reader.convertedLength(), 8000);
    const auto first = reader.wholeSpan();
    for (const auto& [start, end] : std::vector<std::pair<std::int64_t, std::int64_t>>{{100000, 112001}, {1000, 13000}}) {
        reader.restart(start, end);
        KelvrinSpanReader fresh(file, start, end, 1);
        EXPECT_EQ(reader.wholeSpan(), fresh.wholeSpan());
        EXPECT_EQ(reader.sampleCount(), fresh.sampleCount());
        EXPECT_EQ(reader.rms(), fresh.rms());
    }
    reader.restart(1000, 13000);
    EXPECT_EQ(reader.wholeSpan(), first);
}

struct Rig {
    testing::ScratchFolder resources;
    testing::TestLoop loop;
    std::shared_ptr<KelvrinInference> inference;

    Rig() {
        testing::writeFrontEnd(resources.path(), 80.0);
        testing::writeBody(resources.path(), {testing::respondingLayer()});
        inference = std::make_shared<KelvrinInference>(resources / CoreMLAudioClassifier::frontEndFolder,
                                                       resources / CoreMLAudioClassifier::bodyFolder);
    }
    // Windows of their own through a stream of the classifier's own; shared windows without one.
    CoreMLAudioClassifier make(bool shared) {
        CoreMLAudioClassifier::WindowStream own = [](std::filesystem::path file, std::optional<std::int64_t> start,
                                                     std::optional<std::int64_t> end, std::size_t batch,
                                                     KelvrinAudioWindows::Consume consume) {
            return KelvrinAudioWindows::stream(std::move(file), start, end, batch, std::move(consume));
        };
        return CoreMLAudioClassifier(loop.executor(), inference, 4, shared ? nullptr : own);
    }
};

// What a batch says of its clips, in no particular order.
std::vector<std::string> verdictLines(const testing::LogCapture& log) {
    std::vector<std::string> lines;
    for (const auto* prefix : {"Kelvrin dropped", "Kelvrin gave no verdict", "Kelvrin classified"})
        for (auto& line : log.messages(prefix, "audio"))
            lines.push_back(std::move(line));
    std::sort(lines.begin(), lines.end());
    return lines;
}

AudioClassificationRequest request(const std::filesystem::path& file, std::int64_t start, std::int64_t end) {
    return {EntityID<Clip>{Uuid::random()}, file, start, end};
}

// Spans of whole hops, of other lengths above and below 0.25 s, longer than a window, quiet, non-finite,
// repeated and unreadable: each clip gets the verdict its own window gives, and progress counts every clip.
TEST(KelvrinSharedWindows, ClassifierGivesEachClipTheVerdictOfItsOwnWindow) {
    Rig rig;
    const auto voice = rig.resources / "voice.wav";
    testing::writeWav(voice, 32000, 1, 20 * 32000, [](std::int64_t i, int) {
        return (i / 16000) % 3 == 0 ? 0.0004f * std::sin(0.3f * float(i))
                                    : 0.4f * std::sin(0.02f * float(i) * float(1 + (i / 32000) % 4));
    });
    const auto broken = rig.resources / "nan.wav";
    testing::writeWav(broken, 32000, 1, 32000, [](std::int64_t, int) { return std::nanf(""); });
    std::vector<AudioClassificationRequest> requests{
        request(voice, 16000, 24000),   request(voice, 40000, 48000),  request(voice, 35000, 35000 + 9607),
        request(voice, 50000, 50000 + 2001), request(voice, 0, 12 * 32000), request(voice, 1000, 9000),
        request(voice, 0, 0),           request(broken, 0, 8000),      request(rig.resources / "absent.wav", 0, 8000)};
    requests.push_back(request(voice, 16000, 24000));
    std::vector<std::pair<std::int64_t, std::int64_t>> ownCalls, sharedCalls;
    auto ownClassifier = rig.make(false);
    testing::LogCapture ownLog;
    const auto own = rig.loop.await(ownClassifier.classify(
        requests, [&](std::int64_t done, std::int64_t total) { ownCalls.emplace_back(done, total); }));
    const auto ownLines = verdictLines(ownLog);
    auto sharedClassifier = rig.make(true);
    testing::LogCapture sharedLog;
    const auto shared = rig.loop.await(sharedClassifier.classify(
        requests, [&](std::int64_t done, std::int64_t total) { sharedCalls.emplace_back(done, total); }));
    EXPECT_EQ(own.size(), requests.size() - 1) << "all but the absent file's clip";
    ASSERT_EQ(shared.size(), own.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const auto a = own.find(requests[i].clipID), b = shared.find(requests[i].clipID);
        if (a == own.end()) continue;
        ASSERT_NE(b, shared.end()) << i;
        // A span of no whole number of hops is heard at fewer places of its loop than its window hears.
        if (i == 2) {
            EXPECT_EQ(b->second.category, a->second.category);
            EXPECT_NEAR(b->second.confidence, a->second.confidence, 0.01);
        } else {
            EXPECT_EQ(b->second, a->second) << i;
        }
    }
    EXPECT_EQ(verdictLines(sharedLog), ownLines);
    EXPECT_EQ(sharedCalls.size(), requests.size());
    for (std::size_t i = 0; i < sharedCalls.size(); ++i)
        EXPECT_EQ(sharedCalls[i], (std::pair<std::int64_t, std::int64_t>(std::int64_t(i) + 1, 10)));
    // Kept for the classifier's life: a second batch reads nothing.
    std::filesystem::remove(voice);
    EXPECT_EQ(rig.loop.await(sharedClassifier.classify({requests[1], requests[3]}, {})).size(), 2u);
}

} // namespace
} // namespace kadro
