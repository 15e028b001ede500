// The shipped audio model on an AAF whose tracks and clips have generic names ("Audio 1", "A1-01"),
// so that only the audio can tell what they hold: held-out recordings of each group, read from the
// training script's data folder ($KADRO_AUDIO_DATA_DIR, else its default /work/audio-data). The
// training script records how many of these very clips its framework expects the daemon to place,
// through the classifier's rules and the evidence scorer's weights (short clips weigh little).
#include "KadroApp/AAF/MorvaneSessionReader.h"
#include "KadroApp/Classification/Kelvrin/CoreMLAudioClassifier.h"
#include "KadroApp/Classification/NorviRenameKitRecognizer.h"
#include "KadroApp/ClassificationRun/ClassificationPipeline.h"
#include "KadroApp/KadroAppFixtures/KelvrinFixtures.h"
#include "KadroApp/KadroAppFixtures/RecordingSamples.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace kadro {
namespace {

namespace fs = std::filesystem;

constexpr int sessionRate = 48000;
constexpr double longestClip = 30.0; // seconds of a recording the clip uses

fs::path dataFolder() {
    const char* env = std::getenv("KADRO_AUDIO_DATA_DIR");
    return env && *env ? fs::path(env) : fs::path("/work/audio-data");
}

struct HeldOut {
    fs::path file;
    ClipCategory category;
};

std::vector<HeldOut> heldOutRecordings() {
    std::ifstream in(fs::path(testing::build::sourceDir) / "KadroApp/tests/golden/AudioModel/heldout-clips.tsv");
    const std::map<std::string, ClipCategory> categories{
        {"speech", ClipCategory::speech}, {"music", ClipCategory::music}, {"effects", ClipCategory::sfx}};
    std::vector<HeldOut> out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#') continue;
        const auto tab = line.find('\t');
        out.push_back({dataFolder() / "x" / line.substr(0, tab), categories.at(line.substr(tab + 1))});
    }
    return out;
}

// One track per recording, "Audio 1".., each with one clip "A1-01".. of the whole (capped) recording.
morvane::fixtures::FixtureScenario genericScenario(const std::vector<std::int64_t>& lengths) {
    morvane::fixtures::FixtureScenario s;
    s.name = "Generic names";
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const auto number = std::to_string(i + 1);
        const auto source = "A1-" + std::string(i < 9 ? "0" : "") + number + ".wav";
        // Starts a second apart: no two tracks look like the halves of a stereo pair.
        s.tracks.push_back({"Audio " + number, {{source, "", std::int64_t(i) * sessionRate, lengths[i]}}});
    }
    return s;
}

// The session's tracks and clips as the pipeline takes them, each clip's media found beside the AAF
// under the clip's name (the scenario names clips after their sources).
Project projectOf(const morvane::AAFSessionPayload& payload, const fs::path& mediaFolder) {
    Project project;
    project.name = payload.info.name.value_or("AAF");
    for (const auto& t : payload.tracks) {
        Track track;
        track.id = EntityID<Track>{Uuid::random()};
        track.name = track.proToolsName = t.name;
        for (const auto& c : t.clips) {
            Clip clip;
            clip.id = EntityID<Clip>{Uuid::random()};
            clip.name = c.name;
            clip.durationSamples = c.durationSamples;
            clip.channelCount = c.channelCount.value_or(1);
            clip.sourceInSamples = c.sourceInSamples;
            clip.sourceOutSamples = c.sourceOutSamples;
            clip.fileURL = "file://" + (mediaFolder / (c.name + ".wav")).string();
            project.clips[clip.id] = clip;
            track.clips.push_back({clip.id, c.timelineStartSamples});
        }
        project.tracks.push_back(std::move(track));
    }
    return project;
}

// The training framework's balanced share of the listed clips that audio alone puts in their group.
double expectedAccuracy() {
    std::ifstream in(fs::path(testing::build::sourceDir) / CoreMLAudioClassifier::shippedModelsFolder /
                     "report.json");
    return nlohmann::json::parse(in).at("heldOutClips").at("genericTrackBalancedAccuracy").get<double>();
}

TEST(AudioModelOnGenericTracks, TracksComeOutAsOftenAsTheTrainingFrameworkExpects) {
    const auto recordings = heldOutRecordings();
    ASSERT_FALSE(recordings.empty());
    for (const auto& r : recordings)
        if (!fs::is_regular_file(r.file))
            GTEST_SKIP() << "held-out recordings absent (" << r.file
                         << "): run scripts/train-audio-model --stage fetch, or set KADRO_AUDIO_DATA_DIR";

    testing::ScratchFolder folder;
    std::vector<std::vector<float>> audio;
    std::vector<std::int64_t> lengths;
    for (const auto& r : recordings) {
        audio.push_back(testing::firstChannelAt(r.file, sessionRate, longestClip));
        lengths.push_back(std::int64_t(audio.back().size()));
    }
    const auto scenario = genericScenario(lengths);
    const auto fixture = morvane::fixtures::FixtureWriter::write(scenario, folder.path());
    // The sources become the recordings, looped over the handle the scenario gives each.
    for (std::size_t i = 0; i < audio.size(); ++i) {
        const auto& source = scenario.tracks[i].clips.front().source;
        const auto& samples = audio[i];
        testing::writeWav(folder.path() / source, sessionRate, 1, scenario.sourceLength(source),
                          [&samples](std::int64_t f, int) { return samples[std::size_t(f) % samples.size()]; },
                          testing::SampleFormat::pcm16);
    }

    testing::TestLoop loop;
    MorvaneSessionReader reader{BundledTools{}};
    const auto project = projectOf(loop.await(reader.session(fixture.aaf)), folder.path());
    ASSERT_EQ(project.tracks.size(), recordings.size());
    const BundledTools tools{{}, folder.path() / "no-resources", {}, testing::build::sourceDir};
    auto audioClassifier = std::make_shared<CoreMLAudioClassifier>(loop.executor(), tools, 2);
    auto names = std::make_shared<NorviRenameKitRecognizer>(fs::path(testing::build::sourceDir) /
                                                            "NorviRenameKit/Resources/audio_post_kb.json");
    ClassificationPipeline pipeline(audioClassifier, names);
    const auto result = loop.await(pipeline.classify(project, ImportSettings{}, {}));
    EXPECT_EQ(result.clipsWithoutModelResult, 0);

    std::map<ClipCategory, std::pair<int, int>> rightOfAll; // per group
    std::ostringstream tracks;
    for (std::size_t i = 0; i < recordings.size(); ++i) {
        const auto name = "Audio " + std::to_string(i + 1);
        const auto track = std::find_if(result.project.tracks.begin(), result.project.tracks.end(),
                                        [&name](const Track& t) { return t.proToolsName == name; });
        ASSERT_NE(track, result.project.tracks.end()) << name;
        auto& [right, all] = rightOfAll[recordings[i].category];
        right += track->category == recordings[i].category;
        ++all;
        tracks << name << " " << enumText(track->category) << " (" << enumText(recordings[i].category) << ": "
               << recordings[i].file.filename().string() << ")";
        for (const auto& placed : track->clips)
            if (auto v = result.verdicts.find(placed.clipID); v != result.verdicts.end())
                for (const auto& step : v->second.trail)
                    tracks << " " << step;
        tracks << "\n";
    }
    double balanced = 0;
    for (const auto& [category, counts] : rightOfAll)
        balanced += double(counts.first) / counts.second / double(rightOfAll.size());
    // One clip of one group may fall the other way: the daemon decodes the clip at 48 kHz from 16 bits.
    const double oneClip = 1.0 / double(recordings.size());
    EXPECT_GE(balanced, expectedAccuracy() - oneClip) << tracks.str();
}

} // namespace
} // namespace kadro
