// The stereo step's planning as tables: base names, category combination, pairs from the project and
// from the session, and the stereo name.
#include "KadroApp/Pipeline/Steps/CombineStereoStep.h"

#include "KadroApp/tests/ClassificationFixtures.h"
#include "KadroApp/tests/NamedTrack.h"
#include "KadroShared/Testing/LogCapture.h"

#include <gmock/gmock.h>

namespace kadro::testing {
namespace {

using StereoPair = CombineStereoStep::Pair;
using NameKind = CombineStereoStep::NameChoice::Kind;

// Speech is the default, so the expected pairs below show speech wherever a case does not name a
// category.
Track stereoTestTrack(std::string name, ClipCategory category = speech) {
    return namedTrack(std::move(name), category);
}

// The channel is optional because a group may lack a marked left side, a case the planning has to
// settle by order.
Track stereoPairedTrack(std::string name, std::string id,
                        std::optional<Track::Channel> channel = std::nullopt,
                        ClipCategory category = speech) {
    auto t = stereoTestTrack(std::move(name), category);
    t.stereoPairID = std::move(id);
    t.channel = channel;
    return t;
}

// Live names as the project's names with " *" appended, so the pair shows which name it took where.
std::vector<StereoPair> explicitPairsOf(std::vector<Track> tracks) {
    Project p;
    p.tracks = std::move(tracks);
    // In the expected pairs the left and right names carry the star and the base does not: the
    // sides come from the live-name callback, the base from the project name.
    return CombineStereoStep::explicitPairs(p, [](const Track& t) { return t.proToolsName + " *"; });
}

// Trailing white space goes first, so "Amb Left " still matches its suffix and "Boom \t" becomes
// "Boom" with no suffix at all. A name that is nothing but a suffix, "_L", leaves an empty base.
TEST(CombineStereoPlanning, BaseNamesKeepCaseAndDropTheMatchedSuffix) {
    for (const auto& [name, base] : std::vector<std::pair<std::string, std::string>>{
             {"Dialog_L", "Dialog"},
             {"Amb Left ", "Amb"},
             {"Amb_Right", "Amb"},
             {"Crowd (R)", "Crowd"},
             {"VO 1 r", "VO 1"},
             {"Boom", "Boom"},
             {"Boom \t", "Boom"},
             {"Café.RT", "Café"},
             {"_L", ""},
         })
        EXPECT_EQ(CombineStereoStep::baseName(stereoTestTrack(name)), base) << name;
}

// The table fixes which side wins when two categories meet: speech beats music, music and sfx beat
// unknown, unknown beats others, and others beats video. The others and video pair is given both
// ways round to show that the order of the arguments does not matter there.
TEST(CombineStereoPlanning, CategoryCombination) {
    struct Case {
        ClipCategory first, second, combined;
    };
    for (const auto& [first, second, combined] : {
             Case{unknown, music, music},
             Case{music, speech, speech},
             Case{speech, music, speech},
             Case{sfx, sfx, sfx},
             Case{others, video, others},
             Case{video, others, video},
             Case{others, unknown, unknown},
             Case{unknown, sfx, sfx},
         })
        EXPECT_EQ(CombineStereoStep::combined(first, second), combined)
            << enumText(first) << " + " << enumText(second);
}

// An identifier pairs a group when it holds exactly two tracks. Tracks left over, as in the group
// of three, are then matched by suffix, which finds A_L and A_R and leaves "A 3" alone.
TEST(CombineStereoPlanning, ExplicitPairsByIdentifierThenSuffix) {
    struct Case {
        const char* what;
        std::vector<Track> tracks;
        std::vector<StereoPair> pairs;
    };
    const auto L = Track::Channel::left;
    auto videoTrack = stereoTestTrack("Pic_L");
    // Pic_L and Pic_R would match by suffix, so the empty result for them comes from the media
    // type alone.
    videoTrack.mediaType = MediaType::video;
    // In the replacement case D_L and d_l share a key because letter case is ignored. The later
    // d_l takes the left side, and the base becomes "d" since it is cut from the left track's own
    // name.
    for (const auto& [what, tracks, pairs] : std::vector<Case>{
             {"left by channel, base from its name, categories combined",
              {stereoPairedTrack("Boom 2", "sp-0-1", std::nullopt, unknown),
               stereoPairedTrack("Boom", "sp-0-1", L, music)},
              {{"Boom *", "Boom 2 *", "Boom", music}}},
             {"no left channel: the group's first track",
              {stereoPairedTrack("Mic B", "g"), stereoPairedTrack("Mic A", "g")},
              {{"Mic B *", "Mic A *", "Mic B", speech}}},
             {"a group of three pairs by suffix only",
              {stereoPairedTrack("A_L", "g", L), stereoPairedTrack("A_R", "g"),
               stereoPairedTrack("A 3", "g")},
              {{"A_L *", "A_R *", "A", speech}}},
             {"a group of one gives nothing", {stereoPairedTrack("Solo", "g1")}, {}},
             {"identifier pairs first; paired tracks take no part in suffixes",
              {stereoTestTrack("Amb-L", sfx), stereoTestTrack("Amb-R", sfx), stereoPairedTrack("X_L", "g", L),
               stereoPairedTrack("Y", "g")},
              {{"X_L *", "Y *", "X", speech}, {"Amb-L *", "Amb-R *", "Amb", sfx}}},
             {"a later side of one key replaces the earlier; families must match",
              {stereoTestTrack("D_L"), stereoTestTrack("d_l"), stereoTestTrack("D.R"),
               stereoTestTrack("D_R")},
              {{"d_l *", "D_R *", "d", speech}}},
             {"video tracks take no part", {videoTrack, stereoTestTrack("Pic_R")}, {}},
         })
        EXPECT_EQ(explicitPairsOf(tracks), pairs) << what;
}

// Pairs found in the session carry no category, because names are all that is known there, while
// explicit pairs bring theirs along. For V_L and V_R, found both ways, the session pair wins, so
// the result has no category although the explicit one said speech.
TEST(CombineStereoPlanning, PairsFromSessionNamesThenExplicitOnes) {
    struct Case {
        const char* what;
        std::vector<std::string> session;
        std::vector<StereoPair> explicitPairs;
        std::vector<StereoPair> pairs;
    };
    // Hyphen suffixes are not matched among session names, so this pair can come from the project
    // alone.
    const StereoPair ambExplicit{"Amb-L", "Amb-R", "Amb", sfx};
    for (const auto& [what, session, explicitPairs, pairs] : std::vector<Case>{
             {"letter case of the side is ignored",
              {"FX_l", "FX_R"},
              {},
              {{"FX_l", "FX_R", "FX", std::nullopt}}},
             {"bases compare exactly", {"fx_L", "FX_R"}, {}, {}},
             {"separators may differ",
              {"Dialog_L", "Dialog.R"},
              {},
              {{"Dialog_L", "Dialog.R", "Dialog", std::nullopt}}},
             {"a later left of one base replaces the earlier",
              {"Dialog_L", "Dialog.L", "Dialog.R"},
              {},
              {{"Dialog.L", "Dialog.R", "Dialog", std::nullopt}}},
             {"other families pair only through the project",
              {"Amb-L", "Amb-R"},
              {ambExplicit},
              {ambExplicit}},
             {"an explicit pair whose left is used is skipped",
              {"V_L", "V_R"},
              {{"V_L", "V_R", "V", speech}},
              {{"V_L", "V_R", "V", std::nullopt}}},
             {"an explicit pair may reuse a right name",
              {"V_L", "V_R", "W"},
              {{"W", "V_R", "W", music}},
              {{"V_L", "V_R", "V", std::nullopt}, {"W", "V_R", "W", music}}},
         })
        EXPECT_EQ(CombineStereoStep::pairs(session, explicitPairs), pairs) << what;

    // Created after the table, so the one expected message comes from the call below and not from
    // earlier cases.
    LogCapture log;
    // Amb-L is present and Amb-R is not. One missing side is enough to drop the pair, and the
    // message names both.
    EXPECT_TRUE(CombineStereoStep::pairs({"Amb-L"}, {ambExplicit}).empty());
    EXPECT_THAT(log.messages("[Stereo]", "ptsl"),
                ::testing::ElementsAre("[Stereo] Explicit pair not in the session: Amb-L + Amb-R"));
}

TEST(CombineStereoPlanning, StereoName) {
    struct Case {
        const char* what;
        StereoPair pair;
        std::vector<std::string> session;
        // Whether the track holding the base name was there before this job. If so it is the
        // user's and is neither renamed nor deleted, even with no clips: the case with 0 rows
        // still gives a number.
        bool preexisting;
        // How many clips the session text shows on the base track. No value means the track does
        // not appear in the text, which is kept apart from 0.
        std::optional<std::int64_t> baseRows;
        CombineStereoStep::NameChoice choice;
    };
    const StereoPair dialog{"Dialog.L", "Dialog.R", "Dialog", std::nullopt};
    const std::vector<std::string> withDialog{"Dialog", "Dialog.L", "Dialog.R"};
    // For the case with "Dialog" and "dialog 1" taken, number 1 is refused because letter case is
    // ignored, so the choice is "Dialog 2". For a track made by the job, 2 rows lead to a rename
    // and 0 rows to a deletion, and both leave "Dialog" free for the stereo track.
    for (const auto& [what, pair, session, preexisting, baseRows, choice] : std::vector<Case>{
             {"base free", dialog, {"Dialog.L", "Dialog.R"}, true, std::nullopt, {NameKind::free, "Dialog"}},
             {"base is the pair's own name",
              {"Boom", "Boom 2", "Boom", speech},
              {"Boom", "Boom 2"},
              true,
              3,
              {NameKind::free, "Boom"}},
             {"the user's track: numbered", dialog, withDialog, true, 1, {NameKind::numbered, "Dialog 1"}},
             {"numbered past taken numbers, ignoring case",
              dialog,
              {"Dialog", "dialog 1", "Dialog.L", "Dialog.R"},
              true,
              0,
              {NameKind::numbered, "Dialog 2"}},
             {"made by this job, with clips",
              dialog,
              withDialog,
              false,
              2,
              {NameKind::renameImportMade, "Dialog"}},
             {"made by this job, empty",
              dialog,
              withDialog,
              false,
              0,
              {NameKind::deleteImportMade, "Dialog"}},
             {"made by this job, not in the text: the guard decides",
              dialog,
              withDialog,
              false,
              std::nullopt,
              {NameKind::deleteImportMade, "Dialog"}},
         }) {
        // Here the taken names are just the session's names, held as a set.
        const std::set<std::string> taken(session.begin(), session.end());
        EXPECT_EQ(CombineStereoStep::stereoName(pair, session, preexisting, taken, baseRows), choice) << what;
    }
}

} // namespace
} // namespace kadro::testing
