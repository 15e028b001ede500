// The panel's engine audio loader: placeholder hosts to flat models, one decode per address, corrupt
// files drawn as a day of silence with one error line, and one address asked from three threads.
#include "Kadro2PanelUI/Core/Timeline/EngineAudioLoader.h"
#include "Kadro2PanelUI/Core/Timeline/EngineTimelinePlanner.h"
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "NorviEditorEngine/EditorTesting/EngineFixtures.h"

#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace kadro {
namespace {

using norvi::editor::TrackModel;

std::filesystem::path placeholder(const std::string& host) {
    // The random last part makes every address new, so a model remembered from an earlier case
    // cannot answer a later one.
    return "kadro-silence://" + host + "/" + Uuid::random().text();
}

TEST(EngineAudioLoader, PlaceholderHostsGiveFlatModelsOfTheirLength) {
    struct Case {
        std::string host;
        std::int64_t bin;
        std::int64_t frames;
        std::int64_t bins;
    };
    // Placeholders have 1000 frames a second, held between 1 frame and one day (86400000). Bins
    // are frames divided by bin size, rounded up: 1001 / 256 is about 3.9 and gives 4, while
    // 86400000 / 256 is exactly 337500. A bin size of zero or less counts as 1, so 1000 frames
    // give 1000 bins.
    const std::vector<Case> cases = {
        {"1.000000", 256, 1000, 4},     {"0.000000", 256, 1, 1},
        {"1.0005", 256, 1001, 4},       {"-2.5", 256, 1, 1},
        {"1.000000", 0, 1000, 1000},    {"1.000000", -7, 1000, 1000},
        {"1e9", 256, 86400000, 337500}, {"inf", 256, 86400000, 337500}, // more than a day, or no number: a day
    };
    EngineAudioLoader loader;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host + " at bin " + std::to_string(c.bin));
        const TrackModel model = loader.loadTrack(placeholder(c.host), c.bin);
        EXPECT_EQ(model.sampleRate, 1000);
        EXPECT_EQ(model.frameCount, c.frames);
        EXPECT_EQ(model.channelCount, 1);
        EXPECT_DOUBLE_EQ(model.duration, double(c.frames) / 1000);
        ASSERT_EQ(model.pyramids.size(), 1u);
        EXPECT_EQ(model.pyramids[0].levels().front().mins.size(), std::size_t(c.bins));
    }
}

TEST(EngineAudioLoader, ReadsPlaceholdersAsWrittenAndAsTheEngineStandardisesThem) {
    const auto address = EngineTimelinePlanner::silenceAddress(2.5, Uuid::random());
    EXPECT_EQ(EngineAudioLoader::silenceSeconds(address), 2.5);
    // The engine may rewrite an address before it asks for the track, so the rewritten form must
    // give the same length.
    EXPECT_EQ(EngineAudioLoader::silenceSeconds(norvi::editor::MultiTrackEngine::standardizedPath(address)), 2.5);
    // What follows is not a placeholder: the scheme must match in case and stand at the very start
    // of the address, and the host must be a number and nothing else, without a leading space or a
    // trailing unit.
    EXPECT_EQ(EngineAudioLoader::silenceSeconds("Kadro-Silence://1.0/" + Uuid::random().text()), std::nullopt);
    EXPECT_EQ(EngineAudioLoader::silenceSeconds("kadro-silence:// 1.0/x"), std::nullopt);
    EXPECT_EQ(EngineAudioLoader::silenceSeconds("kadro-silence://1.0s/x"), std::nullopt);
    EXPECT_EQ(EngineAudioLoader::silenceSeconds("/media/kadro-silence:/1.0/x"), std::nullopt);
    EXPECT_EQ(EngineAudioLoader::silenceSeconds("/media/tone.wav"), std::nullopt);
}

TEST(EngineAudioLoader, DecodesEachAddressOnceAndCorruptFilesAsADayOfSilence) {
    testing::ScratchFolder folder;
    const auto good = folder.path() / "tone.wav";
    // 16000 interleaved samples over 2 channels make the 8000 frames expected below.
    norvi::editor::enginetests::writeWav(good, 8000, 2, std::vector<float>(16000, 0.5f));
    const auto corrupt = folder.path() / "broken.wav";
    // The temporary stream closes at the end of this statement, so the junk is on disk before the
    // loader opens the file.
    std::ofstream(corrupt) << "RIFF....WAVEjunk that no decoder reads";
    testing::LogCapture log;
    EngineAudioLoader loader;

    const TrackModel first = loader.loadTrack(good, 256);
    EXPECT_EQ(first.frameCount, 8000);
    EXPECT_EQ(first.channelCount, 2);
    std::filesystem::remove(good); // a second decode would fail now
    EXPECT_EQ(loader.loadTrack(good, 256), first);

    const TrackModel silent = loader.loadTrack(corrupt, 256);
    EXPECT_EQ(silent.frameCount, 86400000);
    EXPECT_EQ(silent.sampleRate, 1000);
    // The silent model is remembered like a decoded one. The repeated request neither tries the
    // file again nor logs a second line, and the total of 2 decodes is one for each file, the
    // failed attempt included.
    EXPECT_EQ(loader.loadTrack(corrupt, 256), silent);
    const auto lines = log.messages("[Timeline] Could not decode");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("[Timeline] Could not decode broken.wav: ")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(". Drawing it silent.")) << lines[0];
    EXPECT_EQ(loader.decodes(), 2u);
}

TEST(EngineAudioLoader, ServesOneCorpusAddressToThreeThreadsAlike) {
    const auto corpus = testing::corpusDir();
    if (corpus.empty()) GTEST_SKIP() << "the shared corpus is absent (../shared/corpus)";
    const auto file = corpus / "aaf/libaaf/aaf/Audio Files/speech-sample.wav";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "corpus file missing: " << file;
    EngineAudioLoader loader;
    // Sized before the threads start, so each writes to its own element and the vector never
    // reallocates under them. The index is captured by value because the loop goes on changing it.
    std::vector<TrackModel> models(3);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < models.size(); ++i)
        threads.emplace_back([&, i] { models[i] = loader.loadTrack(file, 256); });
    for (auto& thread : threads) thread.join();
    EXPECT_GT(models[0].frameCount, 0);
    EXPECT_EQ(models[1].frameCount, models[0].frameCount);
    EXPECT_EQ(models[2].frameCount, models[0].frameCount);
    // Threads that ask before the first decode is finished may each decode the file or share one
    // result, so 1 to 3 decodes are accepted. Once all have joined, another request must leave the
    // count unchanged.
    EXPECT_GE(loader.decodes(), 1u);
    EXPECT_LE(loader.decodes(), 3u);
    const auto before = loader.decodes();
    EXPECT_EQ(loader.loadTrack(file, 256).frameCount, models[0].frameCount);
    EXPECT_EQ(loader.decodes(), before);
}

} // namespace
} // namespace kadro
