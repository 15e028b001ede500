// The classification pipeline with scripted name recognition and audio classification.
#include "KadroApp/ClassificationRun/ClassificationPipeline.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroApp/Project/ClipMediaPath.h"
#include "KadroApp/tests/ClassificationFixtures.h"
#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <mutex>
#include <random>
#include <unordered_set>

namespace kadro {
namespace {

using testing::at;
using testing::Fixture;
using Recognitions = std::unordered_map<std::string, NameRecognition>;

// Answers by exact name. A name without a scripted answer is absent from the result, so tests can
// leave the recogniser silent by scripting nothing.
class ScriptedRecognizer : public NameRecognizing {
public:
    Recognitions answers;
    std::vector<std::vector<std::string>> calls;

    asio::awaitable<Recognitions> recognize(std::vector<std::string> names) override {
        // Recorded before any lookup, so a call with an empty list leaves a trace as well.
        calls.push_back(names);
        Recognitions out;
        for (const auto& n : names)
            if (auto a = answers.find(n); a != answers.end()) out.insert(*a);
        co_return out;
    }
};

class ScriptedAudio : public AudioClassifying {
public:
    // These clips get no entry in the result, which is how a missing model verdict is played. A
    // clip that is also in `heard` is answered all the same, as that is looked up first.
    std::unordered_set<EntityID<Clip>> unanswered;
    std::unordered_map<EntityID<Clip>, MLClassification> heard; // else effects at 0.3
    std::vector<std::vector<AudioClassificationRequest>> calls;

    // Asking about one clip gives an empty answer and is not recorded; the tests look at the batch
    // call below.
    asio::awaitable<MLClassification> classify(AudioClassificationRequest) override {
        co_return MLClassification{};
    }
    asio::awaitable<Results> classify(std::vector<AudioClassificationRequest> requests,
                                      Progress progress) override {
        calls.push_back(requests);
        Results out;
        const auto total = static_cast<std::int64_t>(requests.size());
        for (std::int64_t i = 0; i < total; ++i) {
            const auto& r = requests[static_cast<std::size_t>(i)];
            if (auto h = heard.find(r.clipID); h != heard.end())
                out[r.clipID] = h->second;
            else if (!unanswered.contains(r.clipID))
                out[r.clipID] = MLClassification{ClipCategory::sfx, std::nullopt, 0.3, std::nullopt, std::nullopt};
            // Reported for unanswered clips too, so the count reaches the total. Two requests give
            // 1 of 2 and 2 of 2, and an empty batch reports nothing.
            progress(i + 1, total);
        }
        co_return out;
    }
};

struct Run {
    ClassificationResult result;
    std::vector<ClassificationProgress> progress;
};

struct PipelineRig {
    std::shared_ptr<ScriptedRecognizer> names = std::make_shared<ScriptedRecognizer>();
    std::shared_ptr<ScriptedAudio> audio = std::make_shared<ScriptedAudio>();
    // Members are initialised in the order they are declared, so the two services must stand above
    // the pipeline that takes them. The rig shares ownership, which lets a test script answers
    // after the pipeline is built.
    ClassificationPipeline pipeline{audio, names};

    Run run(const Fixture& f, ImportSettings settings = {}, std::string name = "P") {
        Project project;
        project.name = std::move(name);
        project.sampleRate = testing::kRate;
        project.tracks = f.tracks;
        // Tracks and clips are copied in, so the fixture still holds the input after the run and
        // can be compared with the result.
        project.clips = f.clips;
        Run out;
        // The lock lets the pipeline report progress from a thread other than the one waiting on
        // the loop.
        std::mutex lock;
        auto collect = [&](const ClassificationProgress& p) {
            std::lock_guard guard(lock);
            out.progress.push_back(p);
        };
        testing::TestLoop loop;
        out.result = loop.await(pipeline.classify(project, settings, collect));
        return out;
    }
};

// A clip with a media file.
EntityID<Clip> fileClip(Fixture& f, const std::string& name) {
    auto id = f.clip(name);
    f.clips[id].fileURL = "file:///Media/" + name + ".wav";
    // A start in the source other than zero, so that a request can be checked for carrying it
    // along.
    f.clips[id].sourceInSamples = 10;
    return id;
}

// The files the audio classifier is asked about.
TEST(ClipMediaPath, FileURLsBecomePaths) {
    // Percent codes are decoded in a URL but left alone in a plain path, where "%20" may be part
    // of the file's real name. The "localhost" host is dropped from the path.
    EXPECT_EQ(ClipMediaPath::of("file:///Media/A%2001.wav"), "/Media/A 01.wav");
    EXPECT_EQ(ClipMediaPath::of("file://localhost/Media/B.wav"), "/Media/B.wav");
    EXPECT_EQ(ClipMediaPath::of("/plain/A%2001.wav"), "/plain/A%2001.wav");
}

TEST(ClassificationPipeline, ProgressOrder) {
    Fixture f;
    auto a = fileClip(f, "door slam"), b = fileClip(f, "car by");
    f.track("FX", {at(a, 0), at(b, 96000)});
    PipelineRig rig;
    auto run = rig.run(f);
    using P = ClassificationProgress;
    // The step 0 of 2 is not sent by the scripted classifier, which starts at 1, so the pipeline
    // itself must announce the total before the batch begins.
    EXPECT_EQ(run.progress,
              (std::vector<P>{P::pairingTracks(), P::recognizingNames(), P::classifyingClips(0, 2),
                              P::classifyingClips(1, 2), P::classifyingClips(2, 2), P::weighingEvidence(),
                              P::reorganizing(), P::finished(2)}));
    // Both clips travel in one batch, and the request carries the decoded path and the clip's
    // start in its source.
    ASSERT_EQ(rig.audio->calls.size(), 1u);
    EXPECT_EQ(rig.audio->calls[0][0],
              (AudioClassificationRequest{a, "/Media/door slam.wav", std::int64_t{10}, std::nullopt}));
}

TEST(ClassificationPipeline, WithoutAudioTracksBothServicesGetEmptyLists) {
    Fixture f;
    auto picture = f.clip("picture");
    f.clips[picture].mediaType = MediaType::video;
    f.clips[picture].subcategoryID = "kept";
    f.track("Video", {at(picture, 0)});
    f.tracks[0].mediaType = MediaType::video;
    f.tracks[0].category = ClipCategory::video;
    PipelineRig rig;
    auto run = rig.run(f);
    using P = ClassificationProgress;
    // The steps stay the same with nothing to classify: the clip count is announced once as 0 of
    // 0. The final count is 1 because it covers the video clip that remains in the project.
    EXPECT_EQ(run.progress,
              (std::vector<P>{P::pairingTracks(), P::recognizingNames(), P::classifyingClips(0, 0),
                              P::weighingEvidence(), P::reorganizing(), P::finished(1)}));
    // The double braces make a list holding one empty call, not a list without calls: the
    // recogniser is still asked, with no names.
    EXPECT_EQ(rig.names->calls, std::vector<std::vector<std::string>>{{}});
    ASSERT_EQ(rig.audio->calls.size(), 1u);
    EXPECT_TRUE(rig.audio->calls[0].empty());
    // Clips on video tracks get no verdict, so the subcategory they came with must survive.
    EXPECT_EQ(run.result.project.clips.at(picture).subcategoryID, "kept");
    EXPECT_TRUE(run.result.verdicts.empty());
    EXPECT_FALSE(run.result.failure);
}

TEST(ClassificationPipeline, SyncReferencePins) {
    // Case does not matter, and space, hyphen or underscore may join the parts. "x2popx" shows
    // that the pop is found inside a longer word.
    for (const char* name : {"2-Pop", "2pop", "2 POP", "Slate_01", "COUNTDOWN", "Bars & Tone",
                             "bars and tone", "bar tone", "1kHz Tone", "1k-tone", "x2popx"})
        EXPECT_TRUE(ClassificationPipeline::isSyncReference(name)) << name;
    // The near misses mark the limits: "slates" is not "slate", "tone" needs a word in front, and
    // "bartone" and "1khztone" lack the separator.
    for (const char* name : {"slates", "tone", "bartone", "1khztone", "Dialog"})
        EXPECT_FALSE(ClassificationPipeline::isSyncReference(name)) << name;

    Fixture f;
    auto pop = fileClip(f, "2-Pop"), line = fileClip(f, "line");
    f.track("DX", {at(pop, 0), at(line, 96000)});
    PipelineRig rig;
    testing::LogCapture log;
    auto run = rig.run(f);
    ASSERT_EQ(rig.audio->calls.size(), 1u);
    // A pinned clip is settled by its name and is not sent to the audio classifier, although it
    // has a file.
    ASSERT_EQ(rig.audio->calls[0].size(), 1u);
    EXPECT_EQ(rig.audio->calls[0][0].clipID, line);
    EXPECT_EQ(run.result.verdicts.at(pop), ClipVerdict::syncReference());
    // The pop has no model result, yet does not count as missing one, because it was not asked
    // about.
    EXPECT_EQ(run.result.clipsWithoutModelResult, 0);
    EXPECT_EQ(
        log.messages("[Classify] \"2-Pop\""),
        std::vector<std::string>{"[Classify] \"2-Pop\" pinned as sync reference (others, never moved)"});
}

TEST(ClassificationPipeline, MissingModelResultsLine) {
    struct Case {
        int clips;
        int missing;
        std::string line;
    };
    // At most five names are listed. Seven missing clips give five names and an ellipsis, exactly
    // five give no ellipsis, and none missing gives no line.
    const std::vector<Case> cases{
        {20, 7,
         "KelvrinLight gave no verdict for 7/20 clips, weighed without the model: c0, c1, c2, c3, c4…"},
        {20, 5, "KelvrinLight gave no verdict for 5/20 clips, weighed without the model: c0, c1, c2, c3, c4"},
        {3, 0, ""},
    };
    for (const auto& c : cases) {
        Fixture f;
        PipelineRig rig;
        std::vector<PlacedClip> placed;
        for (int i = 0; i < c.clips; ++i) {
            auto id = fileClip(f, "c" + std::to_string(i));
            // Clips of 1 s start 2 s apart, so none overlap.
            placed.push_back(at(id, i * 96000));
            if (i < c.missing) rig.audio->unanswered.insert(id);
        }
        // A clip without a file is not sent to the model, so the log line must say 20 and not 21,
        // and this clip must not be counted as missing. It starts well past the twentieth clip,
        // which begins at sample 1824000.
        auto bare = f.clip("no file");
        placed.push_back(at(bare, 5'000'000));
        f.track("FX", placed);
        testing::LogCapture log;
        auto run = rig.run(f);
        EXPECT_EQ(run.result.clipsWithoutModelResult, c.missing);
        EXPECT_EQ(log.messages("KelvrinLight", "audio"),
                  c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line});
        // The clip without a file still gets a verdict, from the evidence other than sound.
        EXPECT_TRUE(run.result.verdicts.contains(bare));
    }
}

TEST(ClassificationPipeline, ClipOnTwoTracksHasOneVerdictFromTheFirstTrack) {
    Fixture f;
    auto shared = fileClip(f, "take");
    f.track("Music", {at(shared, 0)});
    f.track("Dialogue", {at(shared, 0)});
    PipelineRig rig;
    rig.names->answers["Music"] = {ClipCategory::music, "mx-instrumental", 0.9};
    rig.names->answers["Dialogue"] = {ClipCategory::speech, "dx-sync-dialogue", 0.9};
    auto run = rig.run(f);
    // Names are asked in track order, each track's name before those of its clips, and "take" is
    // not repeated for the second track.
    EXPECT_EQ(rig.names->calls[0], (std::vector<std::string>{"Music", "take", "Dialogue"}));
    // There is one request per placement, so the shared clip is sent twice with equal contents.
    // Its two answers must still end in one verdict.
    ASSERT_EQ(rig.audio->calls[0].size(), 2u);
    EXPECT_EQ(rig.audio->calls[0][0], rig.audio->calls[0][1]);
    EXPECT_EQ(run.result.verdicts.size(), 1u);
    const auto& trail = run.result.verdicts.at(shared).trail;
    // Both words must be on the same trail line, since "music" alone could come from another piece
    // of evidence.
    const bool fromMusicTrack = std::any_of(trail.begin(), trail.end(), [](const std::string& line) {
        return line.find("engine-track") != std::string::npos && line.find("music") != std::string::npos;
    });
    EXPECT_TRUE(fromMusicTrack) << ::testing::PrintToString(trail);
}

TEST(ClassificationPipeline, AShortEffectLeavesADialogueTrackOnlyWhenItsNameAndAudioAgree) {
    // "DIA 1": nine lines, then two 3 s clips named as effects, one heard as effects, one as silence.
    Fixture f;
    PipelineRig rig;
    const auto heard = [](ClipCategory c) {
        return MLClassification{c, std::nullopt, 0.99, std::nullopt, std::nullopt};
    };
    std::vector<PlacedClip> placed;
    for (int i = 0; i < 9; ++i) {
        const auto line = fileClip(f, "line " + std::to_string(i));
        placed.push_back(at(line, i * 96000));
        rig.audio->heard[line] = heard(ClipCategory::speech);
    }
    const auto dolphin = fileClip(f, "dolphin"), boat = fileClip(f, "sail boat");
    for (const auto id : {dolphin, boat}) {
        f.clips[id].durationSamples = 3 * testing::kRate;
        // The size is read before the append: after nine lines the first effect starts at (9 + 1)
        // * 4 = 40 s and the second at 44 s, clear of the last line at 16 s and of each other.
        placed.push_back(at(id, static_cast<std::int64_t>(placed.size() + 1) * 4 * testing::kRate));
        rig.names->answers[f.clips[id].name] = {ClipCategory::sfx, "fx-hard-effects", 0.9};
    }
    rig.audio->heard[dolphin] = heard(ClipCategory::sfx);
    // The name still says effect, but the sound does not back it, so this clip must stay with the
    // dialogue around it.
    rig.audio->heard[boat] = heard(ClipCategory::others);
    f.track("DIA 1", placed);
    const auto run = rig.run(f);
    // Maps each clip to the category of the track it ended on, so the checks do not depend on how
    // the result orders or names its tracks.
    std::unordered_map<EntityID<Clip>, ClipCategory> landed;
    for (const auto& track : run.result.project.tracks)
        for (const auto& p : track.clips)
            landed[p.clipID] = track.category;
    EXPECT_EQ(landed.at(dolphin), ClipCategory::sfx);
    EXPECT_EQ(landed.at(boat), ClipCategory::speech);
    EXPECT_EQ(landed.at(placed.front().clipID), ClipCategory::speech);
}

TEST(ClassificationPipeline, NamesOfAudioTracksOnce) {
    Fixture f;
    auto a = f.clip("a"), b = f.clip("DX");
    // The third placement has an id that is not in the table. It yields an empty name rather than
    // an error.
    f.track("DX", {at(a, 0), at(b, 10), at(EntityID<Clip>{Uuid::random()}, 20)});
    f.track("DX", {at(a, 0)});
    f.track("Pic", {at(a, 0)});
    f.tracks[2].mediaType = MediaType::video;
    // The clip "DX" shares its name with both tracks and so adds nothing, and the video track
    // "Pic" is skipped.
    EXPECT_EQ(ClassificationPipeline::names(f.tracks, f.clips), (std::vector<std::string>{"DX", "a", ""}));
}

TEST(ClassificationPipeline, RenamingSettings) {
    for (auto renaming :
         {ImportSettings::TrackRenaming::renameAll, ImportSettings::TrackRenaming::keepOriginalNames}) {
        Fixture f;
        auto line = fileClip(f, "line");
        f.clips[line].metadata["SCENE"] = "12";
        f.track("Audio 3", {at(line, 0)});
        PipelineRig rig;
        // The recogniser agrees on the clip and its track, so the track keeps its category and
        // only the renaming setting differs between the two runs.
        rig.names->answers["line"] = {ClipCategory::speech, "dx-sync-dialogue", 0.95};
        rig.names->answers["Audio 3"] = {ClipCategory::speech, "dx-sync-dialogue", 0.95};
        ImportSettings settings;
        settings.trackRenaming = renaming;
        auto run = rig.run(f, settings);
        ASSERT_EQ(run.result.project.tracks.size(), 1u);
        const auto& track = run.result.project.tracks[0];
        // In both modes this keeps the name the track came in with, whatever the shown name
        // becomes.
        EXPECT_EQ(track.proToolsName, "Audio 3");
        if (renaming == ImportSettings::TrackRenaming::renameAll)
            EXPECT_NE(track.name, "Audio 3");
        else
            EXPECT_EQ(track.name, "Audio 3");
    }
}

TEST(ClassificationPipeline, TracksWeNamedForASubcategoryKeepTheirNamesAndItWhenNothingIsHeard) {
    // The session an import of ours left, read back without audio: clips whose names say nothing.
    Fixture f;
    const std::vector<std::string> names{"Sync Dialogue 1", "Sync Dialogue 2", "Sync Dialogue 3",
                                         "Hard Effects 1", "SFX 2"};
    for (const auto& name : names) {
        std::vector<PlacedClip> placed;
        // The number comes from the size of the whole table, so clip names run on from one track
        // to the next. Clips of 2 s start 3 s apart.
        for (int i = 0; i < 3; ++i)
            placed.push_back(at(f.clip("Clip " + std::to_string(f.clips.size() + 1), 2), i * 3 * testing::kRate));
        f.track(name, placed);
    }
    // A fresh rig has no scripted names and these clips have no files, which leaves the track
    // names as the evidence to go by.
    const auto run = PipelineRig{}.run(f);
    std::vector<std::string> landed;
    for (const auto& track : run.result.project.tracks) {
        landed.push_back(track.name);
        // "Sync Dialogue" and "Hard Effects" each name a subcategory, which must reach their
        // clips. "SFX 2" names just a category, so its clips must stay without one.
        for (const auto& p : track.clips)
            EXPECT_EQ(run.result.project.clips.at(p.clipID).subcategoryID,
                      track.name == "SFX 2"            ? std::nullopt
                      : track.name.starts_with("Sync") ? std::optional<std::string>("dx-sync-dialogue")
                                                       : std::optional<std::string>("fx-hard-effects"))
                << track.name;
    }
    // Order counts as well as spelling, and "SFX 2" is not renumbered to 1 although it is the only
    // track of that name.
    EXPECT_EQ(landed, names);
}

TEST(ClassificationPipeline, FinalNamesAndClipTable) {
    Fixture f;
    struct Case {
        std::string name;
        std::string out;
    };
    // A "(Stereo)" ending is taken off first and then a "(Mono)" one, each once and with exact
    // case. "Boom (Mono) (Stereo)" loses both, but "Boom (Stereo) (Mono)" loses only the last. A
    // display name replaces the track's name and is not trimmed.
    const std::vector<Case> cases{
        {"Boom (Stereo)", "Boom"},          {"Boom (Mono)", "Boom"},
        {"Boom (Mono) (Stereo)", "Boom"},   {"Boom (Stereo) (Mono)", "Boom (Stereo)"},
        {"Boom (stereo)", "Boom (stereo)"}, {"Shown", "Scene 4 (Stereo)"},
    };
    ClassificationPipeline::DisplayNames displayNames;
    for (const auto& c : cases)
        f.track(c.name);
    // This must come before the video track is added, as it relies on "Shown" being the last
    // track.
    displayNames[f.tracks.back().id] = "Scene 4 (Stereo)";
    f.track("Pic (Stereo)");
    f.tracks.back().mediaType = MediaType::video;
    f.tracks.back().category = ClipCategory::video;

    auto tagged = f.clip("tagged"), untagged = f.clip("untagged"), picture = f.clip("picture"),
         loose = f.clip("loose");
    // This clip has no verdict below, so its old subcategory has to be cleared, not kept.
    f.clips[untagged].subcategoryID = "fx-foley";
    f.clips[picture].mediaType = MediaType::video;
    f.clips[picture].subcategoryID = "own";
    // "tagged" is placed twice but must give one entry in the clip table. "loose" has a verdict
    // and no placement, so it must not appear there.
    f.tracks[0].clips = {at(tagged, 0), at(untagged, 100), at(tagged, 500)};
    f.tracks.back().clips = {at(picture, 0)};
    VerdictMap verdicts{{tagged, testing::verdict(ClipCategory::sfx, 1, false, "fx-impacts")},
                        {loose, testing::verdict(ClipCategory::sfx)}};

    auto out = ClassificationPipeline::parsedAsV1Did(f.tracks, displayNames, f.clips, verdicts, {});
    ASSERT_EQ(out.tracks.size(), cases.size() + 1);
    // The video track was added last and comes out first, with its suffix kept. The audio tracks
    // follow in input order, hence the i + 1 below.
    EXPECT_EQ(out.tracks[0].name, "Pic (Stereo)");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(out.tracks[i + 1].name, cases[i].out);
        // The imported name is kept whole, including any suffix trimmed from the shown name.
        EXPECT_EQ(out.tracks[i + 1].proToolsName, cases[i].name);
    }
    EXPECT_EQ(out.clips.size(), 3u);
    EXPECT_EQ(out.clips.at(tagged).subcategoryID, "fx-impacts");
    EXPECT_EQ(out.clips.at(untagged).subcategoryID, std::nullopt);
    EXPECT_EQ(out.clips.at(picture).subcategoryID, "own");
}

TEST(ClassificationPipeline, SummaryLineAndResultLimitedToPlacedClips) {
    Fixture f;
    auto l = fileClip(f, "l"), r = fileClip(f, "r"), other = fileClip(f, "other"),
         unplaced = fileClip(f, "unplaced");
    f.track("DX_L", {at(l, 0)});
    f.track("DX_R", {at(r, 0)});
    // Repeats the clip of "DX_L" under the pair's base name, which marks the track as a duplicate
    // that pairing removes.
    f.track("DX", {at(l, 0)});
    f.track("FX", {at(other, 0)});
    PipelineRig rig;
    rig.audio->unanswered = {other};
    testing::LogCapture log;
    ImportSettings keep;
    // With renaming off, the absence of "DX" in the result shows that the track was removed and
    // not just given another name.
    keep.trackRenaming = ImportSettings::TrackRenaming::keepOriginalNames;
    auto run = rig.run(f, keep, "Reel 1");
    const auto& project = run.result.project;
    // Three clips remain, one on each side of the pair and one on "FX". The unplaced clip is
    // dropped from the table, the verdicts and the final count.
    EXPECT_EQ(project.clips.size(), 3u);
    EXPECT_FALSE(project.clips.contains(unplaced));
    EXPECT_FALSE(run.result.verdicts.contains(unplaced));
    EXPECT_EQ(run.result.verdicts.size(), 3u);
    EXPECT_EQ(run.progress.back(), ClassificationProgress::finished(3));
    // The first number is the four tracks that came in, counted with the duplicate; the second is
    // read from the result.
    EXPECT_EQ(log.messages("Classified "),
              std::vector<std::string>{"Classified \"Reel 1\": 4 → " + std::to_string(project.tracks.size()) +
                                       " tracks, 3 clips, 1 without the model"});
    for (const auto& t : project.tracks)
        EXPECT_NE(t.name, "DX"); // the duplicate base-named track left
}

TEST(ClassificationPipeline, SummaryLineCountsInputTracksBeforePairing) {
    Fixture f;
    PipelineRig rig;
    std::vector<PlacedClip> left;
    // Each call makes new clips. They share one name and one file, so only their random ids tell
    // them apart.
    auto placeNew = [&](int count, std::int64_t offset) {
        std::vector<PlacedClip> placed;
        for (int i = 0; i < count; ++i)
            placed.push_back(at(fileClip(f, "c"), offset + i * 96000));
        return placed;
    };
    // Each base gives three tracks but ten clips, because the third track reuses the left side's
    // clips. With the three effects tracks that makes 9 + 3 = 12 tracks and 3 * 10 + 4 + 3 + 3 =
    // 40 clips. Removing the three duplicates leaves the 9 tracks in the log line.
    for (const std::string base : {"A", "B", "C"}) {
        left = placeNew(5, 0);
        f.track(base + "_L", left);
        f.track(base + "_R", placeNew(5, 0));
        f.track(base, left); // duplicate of the pair's left side
    }
    for (int n : {4, 3, 3})
        f.track("FX " + std::to_string(n), placeNew(n, 0));
    // Index 9 is the first effects track, after the nine made above, and has four clips, so taking
    // three stays within it.
    for (int i = 0; i < 3; ++i)
        rig.audio->unanswered.insert(f.tracks[9].clips[static_cast<std::size_t>(i)].clipID);
    ImportSettings keep;
    keep.trackRenaming = ImportSettings::TrackRenaming::keepOriginalNames;
    testing::LogCapture log;
    auto run = rig.run(f, keep, "Twelve");
    EXPECT_EQ(
        log.messages("Classified "),
        std::vector<std::string>{"Classified \"Twelve\": 12 → 9 tracks, 40 clips, 3 without the model"});
    EXPECT_EQ(run.progress.back(), ClassificationProgress::finished(40));
}

// Random projects: every clip placed in the input stays placed in the result.
TEST(ClassificationPipeline, GeneratedProjectsKeepEveryPlacedClip) {
    const std::vector<std::string> trackNames{"DX", "DX_L", "DX_R",  "Boom", "Lav 1",
                                              "MX", "FX",   "Foley", "BG",   "Audio 1"};
    const std::vector<std::string> clipNames{"line",  "door slam", "2-Pop", "music cue", "footsteps",
                                             "crowd", "whoosh",    "amb",   "Sc12 Tk3",  "cross fade"};
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        // The standard fixes the output of mt19937, and a plain remainder is used instead of a
        // library distribution, so a seed gives the same numbers on every platform and a failure
        // can be repeated.
        std::mt19937 random(seed);
        auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
        Fixture f;
        // Between 2 and 9 tracks. Names are drawn with repeats from a list that includes "DX",
        // "DX_L" and "DX_R", so pairs and tracks of the same name can occur.
        const std::size_t trackCount = 2 + pick(8);
        for (std::size_t t = 0; t < trackCount; ++t) {
            std::vector<PlacedClip> placed;
            std::int64_t start = 0;
            // Between 0 and 7 clips, so empty tracks are covered too.
            for (std::size_t c = pick(8); c > 0; --c) {
                auto id = fileClip(f, clipNames[pick(clipNames.size())]);
                // Lengths run from 0.1 s to 4 s in steps of 0.1 s.
                f.clips[id].durationSamples = 4800 * static_cast<std::int64_t>(1 + pick(40));
                if (pick(3) == 0) f.clips[id].metadata["SCENE"] = std::to_string(1 + pick(3));
                // The gap is 0, 0.1 or 0.2 s and the start moves on by each clip's length, so
                // clips on one input track may touch but do not overlap.
                start += static_cast<std::int64_t>(pick(3)) * 4800;
                placed.push_back(at(id, start));
                start += f.clips[id].durationSamples;
            }
            f.track(trackNames[pick(trackNames.size())], placed);
            f.tracks.back().channelCount = 1 + static_cast<std::int64_t>(pick(2));
        }
        PipelineRig rig;
        rig.names->answers["line"] = {ClipCategory::speech, "dx-sync-dialogue", 0.9};
        rig.names->answers["music cue"] = {ClipCategory::music, "mx-instrumental", 0.9};
        rig.names->answers["footsteps"] = {ClipCategory::sfx, "fx-foley", 0.9};
        auto run = rig.run(f);
        // A set, since a clip may move to another track or be placed again; what matters is that
        // its id is still placed somewhere.
        std::unordered_set<EntityID<Clip>> placedAfter;
        for (const auto& t : run.result.project.tracks)
            for (const auto& p : t.clips)
                placedAfter.insert(p.clipID);
        for (const auto& t : f.tracks)
            for (const auto& p : t.clips)
                EXPECT_TRUE(placedAfter.contains(p.clipID)) << "seed " << seed;
        // Equal sizes catch a clip left in the result's table after its last placement has gone.
        EXPECT_EQ(placedAfter.size(), run.result.project.clips.size()) << "seed " << seed;
    }
}

} // namespace
} // namespace kadro
