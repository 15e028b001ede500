// Classifying a generated project of 10,000 clips on 200 tracks, and 5,600 clips spread over 250 to
// 5,600 tracks (the time should grow with the clips, not the tracks): the real name recogniser over
// the daemon's knowledge base and the audio classifier without a model (clips carry no media, as when
// no model ships), so the figure is the pipeline's own work: pairing, names, evidence, merges, both
// reorganisation passes and the clean-up.
#include "KadroApp/Classification/Kelvrin/CoreMLAudioClassifier.h"
#include "KadroApp/Classification/NorviRenameKitRecognizer.h"
#include "KadroApp/ClassificationRun/ClassificationPipeline.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace kadro;

Project generatedProject(int trackCount, int clipsPerTrack) {
    const std::vector<std::string> trackNames{"DX BOOM",     "Lav 2",  "ADR",   "MX Score", "FX",
                                              "Foley FTSTP", "BG EXT", "Audio", "DX_L",     "DX_R"};
    const std::vector<std::string> clipNames{"Sc12 Tk3 line", "door slam", "music cue", "footsteps",
                                             "crowd walla",   "whoosh 04", "amb city",  "1k tone"};
    std::mt19937 random(35);
    Project project;
    project.name = "Generated";
    for (int t = 0; t < trackCount; ++t) {
        Track track;
        track.id = EntityID<Track>{Uuid::random()};
        track.name = track.proToolsName =
            trackNames[static_cast<std::size_t>(t) % trackNames.size()] + " " + std::to_string(t / 10 + 1);
        std::int64_t start = 0;
        for (int c = 0; c < clipsPerTrack; ++c) {
            Clip clip;
            clip.id = EntityID<Clip>{Uuid::random()};
            clip.name = clipNames[random() % clipNames.size()];
            clip.durationSamples = 48000 * static_cast<std::int64_t>(1 + random() % 8);
            clip.channelCount = 1;
            if (random() % 3 == 0) clip.metadata["SCENE"] = std::to_string(1 + random() % 20);
            start += static_cast<std::int64_t>(random() % 3) * 24000;
            track.clips.push_back({clip.id, start});
            start += clip.durationSamples;
            project.clips[clip.id] = std::move(clip);
        }
        project.tracks.push_back(std::move(track));
    }
    return project;
}

void classifying(benchmark::State& state, const Project& project) {
    testing::TestLoop loop;
    const auto noModels = std::filesystem::temp_directory_path() / "kadro-bench-no-models";
    auto audio =
        std::make_shared<CoreMLAudioClassifier>(loop.executor(), BundledTools{noModels, noModels}, 4);
    const auto resources = norvi::rename::KnowledgeBase::locateResource()->parent_path();
    auto names = std::make_shared<NorviRenameKitRecognizer>(resources / "audio_post_kb.json");
    ClassificationPipeline pipeline(audio, names);
    for (auto _ : state) {
        auto result = loop.await(pipeline.classify(project, ImportSettings{}, {}));
        benchmark::DoNotOptimize(result);
    }
    std::int64_t clips = 0;
    for (const auto& track : project.tracks) clips += static_cast<std::int64_t>(track.clips.size());
    state.SetItemsProcessed(state.iterations() * clips);
}

void ClassifyTenThousandClips(benchmark::State& state) { classifying(state, generatedProject(200, 50)); }
BENCHMARK(ClassifyTenThousandClips)->Unit(benchmark::kMillisecond);

void ClassifyClipsOnTracks(benchmark::State& state) {
    const auto tracks = static_cast<int>(state.range(0));
    classifying(state, generatedProject(tracks, 5600 / tracks));
}
BENCHMARK(ClassifyClipsOnTracks)->Arg(250)->Arg(1400)->Arg(5600)->Unit(benchmark::kMillisecond);

} // namespace

// The same 5,600 clips on 22 times as many tracks should cost about the same.
int main(int argc, char** argv) {
    using kadro::bench::Ratio;
    return kadro::bench::runWithRatios(argc, argv,
                                       {Ratio::ofTimes("ClassifyTenThousandClips", "ClassifyClipsOnTracks/250"),
                                        Ratio::ofTimes("ClassifyClipsOnTracks/5600", "ClassifyClipsOnTracks/250")});
}
