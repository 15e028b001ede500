// A realistic project through the whole pipeline with the real name recogniser and the real audio
// classifier without a model, against a reviewed golden. KADRO_UPDATE_GOLDEN rewrites it for review.
#include "KadroApp/Classification/Kelvrin/CoreMLAudioClassifier.h"
#include "KadroApp/Classification/NorviRenameKitRecognizer.h"
#include "KadroApp/ClassificationRun/ClassificationPipeline.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/Session/WAVMetadataReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include "KadroShared/Testing/BuildPaths.h"

namespace kadro {
namespace {

namespace fs = std::filesystem;

// clip() puts a clip in the table and returns its id, and track() then places such ids. A clip can
// therefore be in the project without standing on a track.
struct ProjectBuilder {
    Project project;

    EntityID<Clip> clip(const std::string& name, double seconds, const fs::path& file = {},
                        std::map<std::string, std::string> metadata = {}) {
        Clip c;
        c.id = EntityID<Clip>{Uuid::random()};
        c.name = name;
        c.durationSamples = static_cast<std::int64_t>(seconds * 48000);
        c.channelCount = 1;
        // Without a file the clip gets no URL, so there is no recording for the audio classifier
        // to open.
        if (!file.empty()) c.fileURL = "file://" + file.string();
        c.metadata = std::move(metadata);
        project.clips[c.id] = c;
        return c.id;
    }
    void track(const std::string& name, std::vector<PlacedClip> placed) {
        Track t;
        t.id = EntityID<Track>{Uuid::random()};
        // Both names start out equal, so any renaming shows in the summary as a difference between
        // them.
        t.name = t.proToolsName = name;
        t.clips = std::move(placed);
        project.tracks.push_back(std::move(t));
    }
};

// Tracks in order with their clips in start order, each with its verdict: no identities, no paths.
std::string summary(const ClassificationResult& result) {
    std::ostringstream out;
    out << "clipsWithoutModelResult " << result.clipsWithoutModelResult << "\n";
    for (const auto& t : result.project.tracks) {
        out << "track \"" << t.name << "\" pt \"" << t.proToolsName << "\" " << enumText(t.category)
            << (t.isAutoCreated ? " created" : "") << "\n";
        // A sorted copy, so the text does not depend on the order in which the result stores
        // placements. The stable sort leaves clips with the same start in their stored order.
        auto placed = t.clips;
        std::stable_sort(placed.begin(), placed.end(),
                         [](auto& a, auto& b) { return a.startSample < b.startSample; });
        for (const auto& p : placed) {
            const auto& clip = result.project.clips.at(p.clipID);
            // at() throws when a placed clip has no verdict, which fails the test instead of
            // writing a gap into the golden.
            const auto& v = result.verdicts.at(p.clipID);
            out << "  " << p.startSample << " \"" << clip.name << "\" " << enumText(v.category) << " "
                << v.subcategoryID.value_or("-") << " " << v.decidedBy << "\n";
        }
    }
    return out.str();
}

TEST(ClassificationEndToEnd, RealisticProjectMatchesGolden) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto recorder = corpus / "wav" / "wavinfo" / "sounddevices";
    // Stops here if the recordings are absent, before the metadata reader is given their paths.
    ASSERT_TRUE(fs::exists(recorder / "A101_1.WAV"));

    ProjectBuilder b;
    std::vector<PlacedClip> boom, lav;
    std::int64_t start = 0;
    // Each recording makes two clips with the same start and metadata: a boom clip with the file
    // and a lav clip without one. The lav clips can be judged by name and metadata but not by
    // sound.
    for (const char* file : {"A101_1.WAV", "A101_3.WAV", "A101_4.WAV"}) {
        const auto metadata = morvane::WAVMetadataReader::read(recorder / file);
        boom.push_back({b.clip(file, 4, recorder / file, metadata), start});
        lav.push_back({b.clip(std::string(file) + " lav", 4, {}, metadata), start});
        // Takes last 4 s and start 5 s apart, at samples 0, 240000 and 480000, which leaves a gap
        // of one second between them.
        start += 5 * 48000;
    }
    b.track("DX BOOM", boom);
    b.track("Lav 1", lav);
    b.track("FX",
            {{b.clip("door slam", 1), 0}, {b.clip("whoosh 04", 2), 96000}, {b.clip("2-Pop", 0.1), 480000}});
    b.track("MX Score (Stereo)", {{b.clip("1M2 music cue", 30), 0}});
    b.track("Audio 7", {{b.clip("footsteps gravel", 3), 48000}});
    // On no track, so a line for it in the summary would mean that the pipeline had placed it.
    b.clip("never placed", 1);
    b.project.name = "Reel 1";

    // An empty folder stands in for both tool locations, so no model is found there. It and the
    // loop are declared before the classifier and so outlive it.
    testing::ScratchFolder noModels;
    testing::TestLoop loop;
    auto audio = std::make_shared<CoreMLAudioClassifier>(loop.executor(),
                                                         BundledTools{noModels.path(), noModels.path()}, 4);
    auto names = std::make_shared<NorviRenameKitRecognizer>(fs::path(kadro::testing::build::sourceDir) /
                                                            "NorviRenameKit/Resources/audio_post_kb.json");
    ClassificationPipeline pipeline(audio, names);
    const auto result = loop.await(pipeline.classify(b.project, ImportSettings{}, {}));
    const auto got = summary(result);

    const auto golden = fs::path(kadro::testing::build::sourceDir) / "KadroApp/tests/golden/ClassificationEndToEnd.txt";
    // This mode writes the file and returns before comparing, so it passes whatever the summary
    // says. The rewritten file has to be read before it is kept.
    if (std::getenv("KADRO_UPDATE_GOLDEN")) {
        fs::create_directories(golden.parent_path());
        std::ofstream(golden) << got;
        return;
    }
    std::ifstream in(golden);
    // A missing golden fails with its path instead of being compared as empty text.
    ASSERT_TRUE(in) << "missing golden " << golden;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(got, expected.str());
}

} // namespace
} // namespace kadro
