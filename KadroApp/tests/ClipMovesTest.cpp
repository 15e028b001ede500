// Which clips leave their track's class, through the whole classification pipeline with the daemon's
// name knowledge and scripted hearings of a groups model: blind tracks, tracks an editor named, and
// clips an editor misfiled, by name, length and what the audio heard.
#include "KadroApp/Classification/NorviRenameKitRecognizer.h"
#include "KadroApp/ClassificationRun/ClassificationPipeline.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroApp/tests/ClassificationFixtures.h"
#include "KadroShared/Testing/BuildPaths.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using namespace testing;

struct Hearing {
    ClipCategory category = ClipCategory::unknown;
    double confidence = 0; // also the heard stem's mass; the other two share the rest
};

// Answers each clip as scripted by its name; a clip left out gets no result.
class HeardAudio : public AudioClassifying {
public:
    std::unordered_map<std::string, Hearing> byName;
    std::unordered_map<EntityID<Clip>, std::string> names;

    asio::awaitable<MLClassification> classify(AudioClassificationRequest) override {
        co_return MLClassification{};
    }
    asio::awaitable<Results> classify(std::vector<AudioClassificationRequest> requests, Progress) override {
        Results out;
        for (const auto& r : requests) {
            auto h = byName.find(names.at(r.clipID));
            if (h == byName.end()) continue;
            std::map<ClipCategory, double> masses;
            for (auto c : {speech, music, sfx})
                masses[c] = c == h->second.category ? h->second.confidence : (1 - h->second.confidence) / 2;
            out[r.clipID] = MLClassification{h->second.category, std::nullopt, h->second.confidence, masses, true};
        }
        co_return out;
    }
};

struct Case {
    const char* what;
    const char* trackName;
    ClipCategory trackClass; // of the track's nine other clips, heard so at 0.9
    const char* clipName;
    double seconds;
    std::optional<Hearing> heard;
    ClipCategory lands;
};

struct Landing {
    ClipCategory category = ClipCategory::unknown;
    std::string why; // the clip's verdict: how it was decided and its evidence
};

// Nine clips of the track's class named "Clip 000n", 3 s each with gaps of a second, then the clip.
Landing landingOf(const Case& c) {
    Fixture f;
    auto audio = std::make_shared<HeardAudio>();
    std::vector<PlacedClip> placed;
    auto add = [&](const std::string& name, double seconds, std::optional<Hearing> heard) {
        const auto id = f.clip(name, seconds);
        f.clips[id].fileURL = "file:///Media/" + name + ".wav";
        audio->names[id] = name;
        if (heard) audio->byName[name] = *heard;
        const std::int64_t start = placed.empty() ? 0 : placed.back().startSample + 4 * kRate;
        placed.push_back(at(id, start));
        return id;
    };
    for (int i = 1; i <= 9; ++i)
        add("Clip 000" + std::to_string(i), 3, Hearing{c.trackClass, 0.9});
    const auto id = add(c.clipName, c.seconds, c.heard);
    f.track(c.trackName, placed);

    Project project;
    project.name = "Moves";
    project.sampleRate = kRate;
    project.tracks = f.tracks;
    project.clips = f.clips;
    auto names = std::make_shared<NorviRenameKitRecognizer>(std::filesystem::path(build::sourceDir) /
                                                            "NorviRenameKit/Resources/audio_post_kb.json");
    ClassificationPipeline pipeline(audio, names);
    TestLoop loop;
    const auto result = loop.await(pipeline.classify(project, ImportSettings{}, {}));
    Landing out;
    if (auto v = result.verdicts.find(id); v != result.verdicts.end()) {
        out.why = v->second.decidedBy;
        for (const auto& line : v->second.trail)
            out.why += " | " + line;
    }
    for (const auto& track : result.project.tracks)
        for (const auto& p : track.clips)
            if (p.clipID == id) out.category = track.category;
    return out;
}

TEST(ClipMoves, AClipLeavesItsTracksClassOnlyWhereTheEvidenceOutweighsTheTrack) {
    const auto surely = [](ClipCategory c) { return Hearing{c, 1.0}; };
    for (const auto& c : {
             // Blind tracks: the audio alone, against a track of one class.
             Case{"a transient heard as speech on effects", "A3", sfx, "Clip 0010", 0.4, surely(speech), sfx},
             Case{"a clip heard as speech on effects", "A3", sfx, "Clip 0010", 3, surely(speech), sfx},
             Case{"a clip heard as effects on dialogue", "A1", speech, "Clip 0010", 4, surely(sfx), speech},
             Case{"a long cue heard as music on dialogue", "A1", speech, "Clip 0010", 20, Hearing{music, 0.97},
                  music},
             Case{"a long cue heard as music on effects", "A3", sfx, "Clip 0010", 12, Hearing{music, 0.97}, music},
             Case{"a short cue heard as music on effects", "A3", sfx, "Clip 0010", 8, surely(music), sfx},
             // Editors' track names.
             Case{"\"attack\" heard as speech on effects", "SFX 1", sfx, "attack", 0.4, surely(speech), sfx},
             Case{"a line heard as speech on effects", "SFX 1", sfx, "Clip 0010", 3, surely(speech), sfx},
             Case{"a transient heard as effects on dialogue", "DIA 1", speech, "Clip 0010", 0.5, surely(sfx),
                  speech},
             // "select": a user interface's sound by its name, and its audio agrees
             Case{"\"select\" heard as effects on dialogue", "DIA 1", speech, "select", 0.5, surely(sfx), sfx},
             Case{"a 20 s cue on dialogue", "DIA 1", speech, "Clip 0010", 20, Hearing{music, 0.97}, music},
             Case{"a 12 s cue on effects", "SFX 1", sfx, "Clip 0010", 12, Hearing{music, 0.97}, music},
             // Misfiled clips whose own names say their class.
             Case{"\"music005\" heard as music on effects", "SFX 1", sfx, "music005", 6, Hearing{music, 0.8},
                  music},
             Case{"\"music007\" unheard on effects", "FX 2", sfx, "music007", 6, std::nullopt, music},
             // "SFX 1" is a name this system gives as well: there a name moves only when the audio bears it out
             Case{"\"music007\" unheard on \"SFX 1\"", "SFX 1", sfx, "music007", 6, std::nullopt, sfx},
             Case{"\"music_tech\" heard as effects", "SFX 2", sfx, "music_tech", 6, surely(sfx), sfx},
             Case{"\"sfx_door_01\" on dialogue", "DIA 1", speech, "sfx_door_01", 2, surely(sfx), sfx},
             Case{"\"vo_line_12\" on effects", "SFX 1", sfx, "vo_line_12", 3, surely(speech), speech},
             Case{"\"dialog07\" on music", "MX 1", music, "dialog07", 3, surely(speech), speech},
             Case{"a library effect's ID on dialogue, unheard", "DIA 1", speech,
                  "DOORWood_Slam Heavy_JD_Doors Vol 1", 2, std::nullopt, sfx},
             Case{"\"cue 3\" heard as music on our dialogue track", "Sync Dialogue 1", speech, "cue 3", 15,
                  Hearing{music, 0.9}, music},
         })
    {
        const auto landing = landingOf(c);
        EXPECT_EQ(landing.category, c.lands) << c.what << ": " << landing.why;
    }
}

} // namespace
} // namespace kadro
