// A clip leaves its track's category only on evidence of its own; a track follows its clips by count
// and the name an editor or this system gave it.
#include "KadroApp/Classification/ContextResolver.h"
#include "KadroApp/Classification/EvidenceScorer.h"
#include "KadroApp/Classification/ProductTrackNames.h"

#include "KadroApp/tests/ClassificationFixtures.h"
#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using namespace testing;

struct TrackClassRun {
    std::vector<Track> tracks;
    VerdictMap verdicts;
};

// The track vote, the inheritance, the keeping rule and the recording's other cuts, as the pipeline runs
// them.
TrackClassRun trackClassRun(const Fixture& f, const VerdictMap& verdicts, const OwnEvidence& own) {
    const ContextResolver::Context context{f.clips, kRate};
    auto tracks = ContextResolver::votingTracks(f.tracks, context, verdicts, own);
    auto after = ContextResolver::followingWhatWasHeard(tracks, context, own, verdicts);
    after = ContextResolver::inheritingTrackCategory(tracks, std::move(after), own);
    after = ContextResolver::keepingUnbackedClips(tracks, context, own, std::move(after));
    after = ContextResolver::followingItsRecording(tracks, context, std::move(after));
    return {std::move(tracks), std::move(after)};
}

// "DIA 1": four dialogue lines, one effect and one 20 s music cue that only the audio heard.
struct DialogueWithACue {
    Fixture f;
    std::vector<EntityID<Clip>> lines;
    EntityID<Clip> effect, cue;
    VerdictMap verdicts;

    explicit DialogueWithACue(const std::string& trackName) {
        std::vector<PlacedClip> placed;
        for (int i = 0; i < 4; ++i) {
            lines.push_back(f.clip("line " + std::to_string(i), 3));
            placed.push_back(at(lines.back(), i * 5 * kRate));
            verdicts[lines.back()] = verdict(speech, 1.0);
        }
        effect = f.clip("Clip 0005", 1);
        cue = f.clip("Clip 0006", 20);
        placed.push_back(at(effect, 25 * kRate));
        placed.push_back(at(cue, 30 * kRate));
        verdicts[effect] = verdict(sfx, 1.5);
        verdicts[cue] = verdict(music, 1.5);
        f.track(trackName, placed);
    }
};

TEST(TrackClassRules, OneLongCueDoesNotFlipADialogueTrackNamedOrNot) {
    for (const bool named : {true, false}) {
        DialogueWithACue d(named ? "DIA 1" : "A1");
        OwnEvidence own;
        if (named) own.tracks[d.f.tracks[0].id] = {speech, OwnEvidence::editorTrackName};
        LogCapture log;
        const auto run = trackClassRun(d.f, d.verdicts, own);
        EXPECT_EQ(run.tracks[0].category, speech) << named;
        for (const auto& id : {d.effect, d.cue}) {
            EXPECT_EQ(run.verdicts.at(id).category, speech) << named;
            EXPECT_EQ(run.verdicts.at(id).decidedBy, "kept:track-context");
            EXPECT_FALSE(run.verdicts.at(id).subcategoryID.has_value());
        }
        const std::string name = named ? "DIA 1" : "A1";
        EXPECT_EQ(log.messages("[Classify] Track "),
                  (std::vector<std::string>{"[Classify] Track \"" + name +
                                            "\" → speech (speech=4, music=1, sfx=1 clips)" +
                                            (named ? ", named speech" : "")}));
        EXPECT_EQ(
            log.messages("[Classify] \"" + name + "\""),
            (std::vector<std::string>{"[Classify] \"" + name +
                                      "\": 2 clip(s) kept as the track's speech: no evidence of their own "
                                      "outweighs the track"}));
    }
}

TEST(TrackClassRules, AClipLeavesOnlyOnItsOwnEvidenceOrOnAMixedTrackWithoutAName) {
    struct Case {
        const char* what;
        std::optional<double> trackName; // the track's claim for speech
        std::optional<OwnEvidence::Claim> clipClaim;
        int effects; // effects clips among `clips`
        bool leaves;
        std::optional<double> heard = std::nullopt; // the model decided the effects at this confidence
        int clips = 10;
        double seconds = 2;
    };
    const double editor = OwnEvidence::editorTrackName, product = OwnEvidence::productTrackName;
    for (const auto& c : {
             Case{"heard only, named track", editor, std::nullopt, 1, false},
             Case{"heard only, named mixed track", editor, std::nullopt, 4, false, 1.0},
             Case{"heard only, a lone effect on an unnamed track", std::nullopt, std::nullopt, 1, false, 1.0},
             Case{"heard only, two effects in ten", std::nullopt, std::nullopt, 2, false, 1.0},
             Case{"heard surely, an unnamed track a third effects", std::nullopt, std::nullopt, 4, true, 0.99},
             Case{"heard at 0.95, an unnamed track a third effects", std::nullopt, std::nullopt, 4, false, 0.95},
             Case{"decided by its name, an unnamed track a third effects", std::nullopt, std::nullopt, 4, false},
             Case{"heard surely, transients, an unnamed track a third effects", std::nullopt, std::nullopt, 4,
                  false, 1.0, 10, 0.6},
             Case{"heard only, a lone effect, a third of an unnamed track", std::nullopt, std::nullopt, 1, false,
                  1.0, 3},
             Case{"heard surely, two effects, a third of an unnamed track", std::nullopt, std::nullopt, 2, true,
                  1.0, 6},
             Case{"its name says effects, an editor's track name", editor, OwnEvidence::Claim{sfx, 1.5}, 1,
                  true},
             Case{"its name says effects, our track name", product, OwnEvidence::Claim{sfx, 2.0}, 1, false},
             Case{"its name says effects and its audio agrees, our track name", product,
                  OwnEvidence::Claim{sfx, 1.5, false, true}, 1, true},
             Case{"its metadata says effects, our track name", product, OwnEvidence::Claim{sfx, 3.0}, 1,
                  true},
             Case{"its name says music, not effects", editor, OwnEvidence::Claim{music, 2.0}, 1, false},
             Case{"its name says effects, an unnamed track", std::nullopt, OwnEvidence::Claim{sfx, 1.5}, 1,
                  true},
             Case{"its name says effects, the audio otherwise", editor, OwnEvidence::Claim{sfx, 2.0, true}, 1,
                  false},
             Case{"its name says effects, the audio otherwise, an unnamed track", std::nullopt,
                  OwnEvidence::Claim{sfx, 2.0, true}, 1, false},
             // The audio alone never outweighs a track's name for speech or effects, however sure.
             Case{"heard at 1.00, named track", editor, std::nullopt, 1, false, 1.0},
             Case{"heard at 1.00, our track name", product, std::nullopt, 1, false, 1.0},
         }) {
        Fixture f;
        std::vector<PlacedClip> placed;
        VerdictMap verdicts;
        OwnEvidence own;
        EntityID<Clip> effect;
        for (int i = 0; i < c.clips; ++i) {
            const auto id = f.clip("Clip " + std::to_string(i), i < c.effects ? c.seconds : 2);
            placed.push_back(at(id, i * 3 * kRate));
            verdicts[id] = verdict(i < c.effects ? sfx : speech);
            if (i < c.effects && c.heard) {
                verdicts[id].decidedBy = "ml:sfx:0.99:group";
                verdicts[id].mlConfidence = c.heard;
            }
            if (i == 0) effect = id;
        }
        f.track("Track", placed);
        if (c.trackName) own.tracks[f.tracks[0].id] = {speech, *c.trackName};
        if (c.clipClaim) own.clips[effect] = *c.clipClaim;
        const auto run = trackClassRun(f, verdicts, own);
        ASSERT_EQ(run.tracks[0].category, speech) << c.what;
        EXPECT_EQ(run.verdicts.at(effect).category, c.leaves ? sfx : speech) << c.what;
    }
}

TEST(TrackClassRules, OnTheAudioAloneMusicLeavesADialogueOrEffectsTrackOnlyAsALongCue) {
    struct Case {
        double seconds;
        ClipCategory track;
        const char* trackName; // "" for an unnamed track
        double confidence;
        bool namedMusic; // the clip's own name says music
        bool leaves;
        int agreeing = 9; // of the nine other clips, those of the track's category (the rest music)
    };
    for (const auto& c : {
             Case{6, sfx, "SFX 1", 1.0, false, false}, Case{6, sfx, "", 1.0, false, false},
             Case{8, sfx, "SFX 1", 1.0, false, false}, Case{10, sfx, "SFX 1", 1.0, false, true},
             Case{20, sfx, "", 1.0, false, true}, Case{20, speech, "DIA 1", 1.0, false, true},
             Case{8, speech, "DIA 1", 1.0, false, false}, Case{20, speech, "DIA 1", 0.6, false, true},
             Case{12, sfx, "SFX 1", 0.6, false, true},
             // also where the model hears more of the track as music
             Case{20, speech, "DIA 1", 1.0, false, true, 6},
             Case{6, sfx, "SFX 1", 1.0, true, true}, // its own name takes it off whatever its length
         }) {
        Fixture f;
        std::vector<PlacedClip> placed;
        VerdictMap verdicts;
        OwnEvidence own;
        const auto cue = f.clip("Clip 0000", c.seconds);
        placed.push_back(at(cue, 0));
        verdicts[cue] = verdict(music);
        verdicts[cue].decidedBy = "ml:music:1.00:group";
        verdicts[cue].mlConfidence = c.confidence;
        for (int i = 1; i < 10; ++i) {
            const auto id = f.clip("Clip " + std::to_string(i), 2);
            placed.push_back(at(id, (20 + i * 3) * kRate));
            verdicts[id] = verdict(i <= c.agreeing ? c.track : music);
        }
        f.track(*c.trackName ? c.trackName : "A3", placed);
        if (*c.trackName) own.tracks[f.tracks[0].id] = {c.track, OwnEvidence::editorTrackName};
        if (c.namedMusic) own.clips[cue] = {music, 1.5};
        const auto run = trackClassRun(f, verdicts, own);
        ASSERT_EQ(run.tracks[0].category, c.track) << c.seconds;
        EXPECT_EQ(run.verdicts.at(cue).category, c.leaves ? music : c.track)
            << c.seconds << " s at " << c.confidence << " on " << c.trackName;
    }
}

TEST(TrackClassRules, StrongLeaversAreBackedByTheirOwnName) {
    struct Case {
        const char* what;
        ClipCategory track, clip;
        std::optional<OwnEvidence::Claim> claim;
        bool heard; // decided by the model
        bool strong;
    };
    for (const auto& c : {
             Case{"an effect named so, on a dialogue track", speech, sfx, OwnEvidence::Claim{sfx, 2.0}, true,
                  true},
             Case{"an effect named so, the audio otherwise", speech, sfx, OwnEvidence::Claim{sfx, 2.0, true},
                  false, false},
             Case{"an effect heard only", speech, sfx, std::nullopt, true, false},
             Case{"a line heard only, on an effects track", sfx, speech, std::nullopt, true, false},
             Case{"a line decided otherwise than by the model", sfx, speech, std::nullopt, false, false},
             Case{"music heard only, on an effects track", sfx, music, std::nullopt, true, false},
             Case{"a clip of the track's own category", sfx, sfx, std::nullopt, true, false},
         }) {
        Fixture f;
        const auto id = f.clip("Clip 0001", 3);
        f.track("Track", {at(id, 0)});
        f.tracks[0].category = c.track;
        OwnEvidence own;
        own.tracks[f.tracks[0].id] = {c.track, OwnEvidence::editorTrackName};
        if (c.claim) own.clips[id] = *c.claim;
        VerdictMap verdicts{{id, verdict(c.clip)}};
        verdicts[id].decidedBy = c.heard ? "ml:0.99" : "prior:clip-name";
        EXPECT_EQ(ContextResolver::strongLeavers(f.tracks, {f.clips, kRate}, own, verdicts).contains(id), c.strong)
            << c.what;
    }
}

// A 3 s clip on "DIA 1" among four lines, heard as `heard`; other clips play its recording on tracks of
// music ("MX n") and dialogue ("DIA n"). They take it off where they lie mostly on music tracks, whatever
// was heard of it, and hold it where its own name would take it off but they lie mostly on dialogue ones.
TEST(TrackClassRules, AClipLeavesWhereItsRecordingLiesMostlyOnTracksOfItsKind) {
    struct Case {
        const char* what;
        ClipCategory heard;
        int onMusic, onDialogue; // other tracks that play the recording
        ClipCategory lands;
        bool byMob = false;        // the clips share a source mob, not a file
        bool otherChannel = false; // the others play another channel of it
        bool named = false;        // its own name says music, as its audio does
    };
    for (const auto& c : {
             Case{"on two music tracks", music, 2, 0, music},
             Case{"on two music tracks and a dialogue one", music, 2, 1, music},
             Case{"on one music track, which may be misfiled too", music, 1, 0, speech},
             Case{"by its source mob", music, 2, 0, music, true},
             Case{"nowhere else", music, 0, 0, speech},
             Case{"on as many dialogue tracks as music ones", music, 2, 2, speech},
             Case{"heard as an effect", sfx, 2, 0, music},
             Case{"heard as speech, the track's kind", speech, 2, 0, music},
             Case{"heard as an effect, on one music track", sfx, 1, 0, speech},
             Case{"another channel on the music tracks", music, 2, 0, speech, false, true},
             Case{"named so, nowhere else", music, 0, 0, music, false, false, true},
             Case{"named so, on a dialogue track and a music one", music, 1, 1, music, false, false, true},
             Case{"named so, but cut on two other dialogue tracks", music, 0, 2, speech, false, false, true},
         }) {
        Fixture f;
        VerdictMap verdicts;
        OwnEvidence own;
        const auto source = [&](EntityID<Clip> id, bool other) {
            auto& clip = f.clips[id];
            clip.sourceChannel = other ? 2 : 1;
            if (c.byMob)
                clip.sourceMobID = "mob-cue";
            else
                clip.fileURL = "file:///Media/cue.wav";
        };
        const auto named = [&](const std::string& name, ClipCategory category, std::vector<PlacedClip> placed) {
            const auto k = f.track(name, std::move(placed));
            own.tracks[f.tracks[k].id] = {category, OwnEvidence::editorTrackName};
        };
        std::vector<PlacedClip> dialogue;
        for (int i = 0; i < 4; ++i) {
            const auto line = f.clip("line " + std::to_string(i), 3);
            dialogue.push_back(at(line, i * 5 * kRate));
            verdicts[line] = verdict(speech);
        }
        const auto clip = f.clip("Clip 0005", 3);
        source(clip, false);
        dialogue.push_back(at(clip, 20 * kRate));
        verdicts[clip] = verdict(c.heard);
        verdicts[clip].decidedBy = "ml:0.9";
        if (c.named) own.clips[clip] = {music, 2.0, false, true};
        named("DIA 1", speech, dialogue);
        for (int i = 0; i < c.onMusic + c.onDialogue; ++i) {
            const bool isMusic = i < c.onMusic;
            const auto use = f.clip("Clip " + std::to_string(10 + i), 3);
            source(use, c.otherChannel && isMusic);
            verdicts[use] = verdict(isMusic ? music : speech);
            named((isMusic ? "MX " : "DIA ") + std::to_string(2 + i), isMusic ? music : speech, {at(use, 0)});
        }
        const auto run = trackClassRun(f, verdicts, own);
        EXPECT_EQ(run.verdicts.at(clip).category, c.lands) << c.what;
        EXPECT_EQ(ContextResolver::strongLeavers(run.tracks, {f.clips, kRate}, own, run.verdicts).contains(clip),
                  c.lands != speech)
            << c.what;
    }
}

// A clip whose audio did not outweigh its track's name (its verdict unresolved) takes music where it is a
// cue of 10 s or more heard so, and follows where at least two other clips of its recording lie, on any
// track and whatever was heard of it.
TEST(TrackClassRules, AnUnresolvedClipFollowsWhatWasHeardOfIt) {
    struct Case {
        const char* what;
        ClipCategory onTrack, heard;
        int elsewhere; // other tracks of the heard kind that play its recording
        ClipCategory expected;
        double seconds = 1;
        const char* by = nullptr; // the rule that decides it, where that matters
    };
    for (const auto& c : {
             Case{"a line on an effects track, cut on two dialogue ones", sfx, speech, 2, speech},
             Case{"an effect on a dialogue track, cut on three effects ones", speech, sfx, 3, sfx},
             Case{"cut on one other track only", sfx, speech, 1, sfx},
             Case{"heard as the track's kind", sfx, sfx, 2, sfx},
             Case{"on a music track: by where its recording lies, not by what was heard", music, speech, 2,
                  speech, 1, "context:recording-uses"},
             Case{"a 12 s cue heard as music on an effects track", sfx, music, 0, music, 12},
             Case{"a 12 s cue heard as music on a dialogue track", speech, music, 0, music, 12},
             Case{"a 9 s clip heard as music", sfx, music, 0, sfx, 9},
             Case{"a 12 s clip heard as speech", sfx, speech, 0, sfx, 12},
         }) {
        Fixture f;
        VerdictMap verdicts;
        OwnEvidence own;
        const auto kind = [](ClipCategory k) { return k == speech ? "DIA " : k == sfx ? "SFX " : "MX "; };
        std::vector<PlacedClip> placed;
        for (int i = 0; i < 3; ++i) {
            const auto id = f.clip("own " + std::to_string(i), 2);
            placed.push_back(at(id, i * 3 * kRate));
            verdicts[id] = verdict(c.onTrack);
        }
        const auto clip = f.clip("Clip 0004", c.seconds);
        f.clips[clip].fileURL = "file:///Media/take.wav";
        placed.push_back(at(clip, 10 * kRate));
        verdicts[clip] = verdict(unknown);
        own.heard[clip] = c.heard;
        own.tracks[f.tracks[f.track(std::string(kind(c.onTrack)) + "1", placed)].id] = {
            c.onTrack, OwnEvidence::editorTrackName};
        for (int i = 0; i < c.elsewhere; ++i) {
            const auto use = f.clip("Clip " + std::to_string(10 + i), 1);
            f.clips[use].fileURL = "file:///Media/take.wav";
            verdicts[use] = verdict(c.heard);
            own.tracks[f.tracks[f.track(kind(c.heard) + std::to_string(2 + i), {at(use, 0)})].id] = {
                c.heard, OwnEvidence::editorTrackName};
        }
        const auto run = trackClassRun(f, verdicts, own);
        EXPECT_EQ(run.verdicts.at(clip).category, c.expected) << c.what;
        if (c.by) EXPECT_EQ(run.verdicts.at(clip).decidedBy, c.by) << c.what;
    }
}

TEST(TrackClassRules, ANamedTrackFollowsItsClipsOnlyWhenMostOfThemSayOtherwiseOfTheirOwn) {
    // "MX" holding four clips the audio heard as speech: the name holds until more than half of them
    // are named as speech themselves.
    for (const auto& [claimed, expected] :
         std::vector<std::pair<int, ClipCategory>>{{0, music}, {2, music}, {3, speech}}) {
        Fixture f;
        std::vector<PlacedClip> placed;
        VerdictMap verdicts;
        OwnEvidence own;
        for (int i = 0; i < 4; ++i) {
            const auto id = f.clip("Clip " + std::to_string(i), 2);
            placed.push_back(at(id, i * 3 * kRate));
            verdicts[id] = verdict(speech);
            if (i < claimed) own.clips[id] = {speech, 2.0};
        }
        f.track("MX", placed);
        own.tracks[f.tracks[0].id] = {music, OwnEvidence::editorTrackName};
        const auto run = trackClassRun(f, verdicts, own);
        EXPECT_EQ(run.tracks[0].category, expected) << claimed;
        // The clips that claim speech leave a music track; the others stay.
        for (const auto& p : placed) {
            const bool ownSpeech = own.clips.contains(p.clipID);
            EXPECT_EQ(run.verdicts.at(p.clipID).category, expected == music && !ownSpeech ? music : speech)
                << claimed;
        }
    }
}

TEST(TrackClassRules, ATieInCountsGoesToTheHeavierOfTheTiedCategories) {
    // One clip each: 4 s of speech (margin 0.2) against 10 s of effects (margin 1.0); then 8 s of speech
    // (weight 12) against 10 s of music (weight 15), where speech holds more than a third of the weight
    // and still loses; then two short effects against one long speech clip, where the count decides.
    Fixture f;
    const auto dx = f.clip("dx", 4), fx = f.clip("fx", 10);
    f.track("Audio 3", {at(dx, 0), at(fx, 5 * kRate)});
    const auto line = f.clip("line", 8), cue = f.clip("cue", 10);
    f.track("Audio 5", {at(line, 0), at(cue, 9 * kRate)});
    const auto a = f.clip("a", 1), b = f.clip("b", 1), longLine = f.clip("long", 30);
    f.track("Audio 4", {at(a, 0), at(b, 2 * kRate), at(longLine, 4 * kRate)});
    const VerdictMap verdicts{
        {dx, verdict(speech, 0.2)},      {fx, verdict(sfx, 1.0)}, {line, verdict(speech, 1.0)},
        {cue, verdict(music, 1.0)},      {a, verdict(sfx)},       {b, verdict(sfx)},
        {longLine, verdict(speech, 1.5)}};
    const auto tracks =
        ContextResolver::votingTracks(f.tracks, ContextResolver::Context{f.clips, kRate}, verdicts);
    EXPECT_EQ(tracks[0].category, sfx);
    EXPECT_EQ(tracks[1].category, music);
    EXPECT_EQ(tracks[2].category, sfx);
}

TEST(TrackClassRules, OwnClaimIsWhatTheClipsNameAndMetadataDecideAlone) {
    struct Case {
        const char* clipName;
        std::map<std::string, std::string> metadata;
        std::optional<NameRecognition> recognised;
        std::optional<OwnEvidence::Claim> expected;
        std::optional<MLClassification> heard = std::nullopt;
    };
    const auto heardAt = [](ClipCategory c, double confidence) {
        return MLClassification{c, std::nullopt, confidence, std::nullopt, true};
    };
    const auto heard = [&](ClipCategory c) { return heardAt(c, 1.0); };
    const NameRecognition doorSlam{sfx, "fx-hard-effects", 0.9};
    for (const auto& c : {
             Case{"Clip 0001", {}, std::nullopt, std::nullopt},
             Case{"DX_sc12_t3", {}, std::nullopt, OwnEvidence::Claim{speech, 1.5}},
             Case{
                 "door slam", {}, NameRecognition{sfx, "fx-hard-effects", 0.9}, OwnEvidence::Claim{sfx, 2.0}},
             Case{"Clip 0002", {{"SCENE", "12A"}}, std::nullopt, OwnEvidence::Claim{speech, 3.0}},
             Case{"Clip 0003",
                  {{"bext_description", "zTRK1=BOOM\r\n"}},
                  std::nullopt,
                  OwnEvidence::Claim{speech, 99.0}},
             Case{"soundtrack fragment", {}, std::nullopt, std::nullopt}, // a partial keyword is too weak
             Case{"Reel1_M&E_Full", {}, NameRecognition{music, "mx-stems", 0.9}, std::nullopt},
             // A name the audio contradicts, by another category or silence (others); not one it backs,
             // nor one where the model found nothing, nor a claim of the metadata.
             Case{"door slam", {}, doorSlam, OwnEvidence::Claim{sfx, 2.0, true}, heard(speech)},
             Case{"door slam", {}, doorSlam, OwnEvidence::Claim{sfx, 2.0, true}, heard(others)},
             Case{"door slam", {}, doorSlam, OwnEvidence::Claim{sfx, 2.0, false, true}, heard(sfx)},
             Case{"door slam", {}, doorSlam, OwnEvidence::Claim{sfx, 2.0}, heard(unknown)},
             // heard alike, but no surer than the chance of one group in four
             Case{"door slam", {}, doorSlam, OwnEvidence::Claim{sfx, 2.0, true}, heardAt(sfx, 0.25)},
             Case{"door slam", {}, doorSlam, OwnEvidence::Claim{sfx, 2.0, false, true}, heardAt(sfx, 0.3)},
             Case{"Clip 0002", {{"SCENE", "12A"}}, std::nullopt, OwnEvidence::Claim{speech, 3.0}, heard(sfx)},
             Case{"Clip 0002", {{"SCENE", "12A"}}, std::nullopt, OwnEvidence::Claim{speech, 3.0, false, true},
                  heard(speech)},
             // Names that say their class, digits glued on; a sound library's effect ID
             Case{"music005", {}, std::nullopt, OwnEvidence::Claim{music, 1.5}},
             Case{"DOORWood_Slam Heavy_JD_Doors Vol 1", {}, std::nullopt, OwnEvidence::Claim{sfx, 1.5}},
         }) {
        Clip clip;
        clip.name = c.clipName;
        clip.metadata = c.metadata;
        clip.durationSamples = 2 * kRate;
        EvidenceScorer::Input input{clip,    "SFX 1",      kRate,
                                    c.heard, c.recognised, NameRecognition{sfx, "fx-hard-effects", 1.0}};
        EXPECT_EQ(EvidenceScorer::ownClaim(input), c.expected) << c.clipName;
    }
}

TEST(TrackClassRules, TheNamesThisSystemGivesTracksReadBackAsTheirCategory) {
    const auto settings =
        CategorySettings::factory().renamingBucket("fx-foley", "Footsteps").renaming(music, "Score Cues");
    const ProductTrackNames ours(settings);
    struct Case {
        const char* name;
        std::optional<ClipCategory> category;
        const char* subcategory;
    };
    for (const auto& c : {
             Case{"Sync Dialogue", speech, "dx-sync-dialogue"},
             Case{"Sync Dialogue 2_L", speech, "dx-sync-dialogue"},
             Case{"sync dialogue (2)", speech, "dx-sync-dialogue"},
             Case{"Hard Effects 1", sfx, "fx-hard-effects"},
             Case{"Ui / Beeps / Tones", sfx, "fx-ui-beeps"},
             Case{"Footsteps 3", sfx, "fx-foley"},
             Case{"Foley", sfx, "fx-foley"}, // the bucket's template track
             Case{"MX temp", music, ""},
             Case{"Score Cues 2", music, ""},
             Case{"SFX 2", sfx, ""}, // the lanes numbered by category, in any letter case
             Case{"Speech 1_L", speech, ""},
             Case{"MUSIC", music, ""},
             Case{"DX", std::nullopt, ""}, // an editor's name as much as ours: the keywords read it
             Case{"Unknown 1", std::nullopt, ""},
             Case{"A1", std::nullopt, ""},
             Case{"Sync Dialogue Extra", std::nullopt, ""},
         }) {
        const auto r = ours.recognition(c.name);
        ASSERT_EQ(r.has_value(), c.category.has_value()) << c.name;
        if (!r) continue;
        EXPECT_EQ(r->category, *c.category) << c.name;
        EXPECT_EQ(r->subcategoryID, c.subcategory) << c.name;
    }
}

} // namespace
} // namespace kadro
