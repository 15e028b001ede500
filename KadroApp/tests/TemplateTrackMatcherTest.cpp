// The template track matcher on scripted track lists: groups, the seed (folders nested and looping), the
// width plan, and the warnings of every way a group ends before or while its copies are made.
#include "KadroApp/Pipeline/Template/TemplateTrackMatcher.h"
#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroApp/ProTools/ProToolsSessionError.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Testing/LogCapture.h"

#include <gmock/gmock.h>

#include <deque>

namespace kadro {
namespace {

using ::testing::ElementsAre;
using Kind = ProToolsTrackInfo::Kind;
using Width = ProToolsTrackInfo::Width;
using TrackList = std::vector<ProToolsTrackInfo>;

// A folder gets the unknown width whatever the caller passes. The channels field is left at its
// default, so a surround track needs it set separately, as the tests with Width::other do.
ProToolsTrackInfo listed(std::string name, Kind kind = Kind::audio, std::string parent = {},
                         Width width = Width::mono) {
    ProToolsTrackInfo t;
    t.name = std::move(name);
    t.kind = kind;
    t.width = ProToolsTrackInfo::isFolder(kind) ? Width::unknown : width;
    t.parentFolder = std::move(parent);
    return t;
}

// Answers the track-list reads in order (none: a failed read) and records the shaping calls.
class MatcherScriptedSession : public testing::ScriptedProToolsSession {
public:
    // An empty optional stands for one failed read and is used up by it. Once the deque has run
    // out, further reads fail too, so a test scripts only the reads that are to succeed or that
    // come before one that does.
    std::deque<std::optional<TrackList>> lists;
    // Left unset, a hook makes its call throw "not scripted". A test thus states which shaping
    // calls it expects to get through.
    std::function<void(const std::vector<std::string>&, std::int64_t)> onDuplicate;
    std::function<void(const std::vector<std::string>&, bool)> onWidth;

    // The call is recorded before the outcome is decided, so failed reads count in calls as well.
    // As a coroutine it does nothing until awaited, and the exception reaches the matcher at that
    // point.
    asio::awaitable<std::vector<ProToolsTrackInfo>> trackList() override {
        calls.push_back("trackList");
        if (lists.empty() || !lists.front()) {
            if (!lists.empty()) lists.pop_front();
            throw std::runtime_error("busy");
        }
        // The list is copied out first because pop_front destroys the element it came from.
        auto list = *lists.front();
        lists.pop_front();
        co_return list;
    }
    // Records the first name and the count, as in "duplicateTracks(DX, 2)", so names must not be
    // empty. The hook does not add copies to a track list: whether they exist is up to the next
    // scripted list.
    asio::awaitable<void> duplicateTracks(std::vector<std::string> names, std::int64_t count) override {
        calls.push_back("duplicateTracks(" + names.front() + ", " + std::to_string(count) + ")");
        if (!onDuplicate) throw std::runtime_error("not scripted: duplicateTracks");
        onDuplicate(names, count);
        co_return;
    }
    // The recorded text names the target width and the tracks in the order given, as in
    // "stereo(MX.dup1, MX.dup2)". Tests search calls for these prefixes, so the format must stay
    // as it is.
    asio::awaitable<void> changeChannelWidth(std::vector<std::string> of, bool toStereo) override {
        std::string call = std::string(toStereo ? "stereo(" : "mono(");
        for (std::size_t i = 0; i < of.size(); ++i)
            call += (i ? ", " : "") + of[i];
        calls.push_back(call + ")");
        if (!onWidth) throw std::runtime_error("not scripted: changeChannelWidth");
        onWidth(of, toStereo);
        co_return;
    }
    asio::awaitable<void> settle(std::int64_t) override { co_return; }
};

TemplateRouting::Route routeOf(std::string track, std::string to, std::int64_t channels = 1) {
    return {std::move(track), std::move(to), channels};
}

// DX comes up first, then MX, and C joins the DX group behind A although B stands between them. An
// empty track name and an empty destination both drop the route, so D opens no group.
TEST(TemplateTrackMatcher, GroupsKeepFirstOccurrenceOrderAndSkipEmptyNames) {
    const auto groups = TemplateTrackMatcher::groups(
        {routeOf("A", "DX"), routeOf("B", "MX"), routeOf("", "DX"), routeOf("C", "DX"), routeOf("D", "")});
    EXPECT_EQ(groups, (std::vector<TemplateTrackMatcher::Group>{{"DX", {"A", "C"}}, {"MX", {"B"}}}));
}

TEST(TemplateTrackMatcher, SeedIsTheTrackOrTheFirstAudioTrackBeneathTheFolder) {
    // A track belongs to a folder when its chain of parents reaches it: Wind leads to Amb and Amb
    // to FX. With L1 in L2 and L2 in L1 the chain runs in a circle without meeting FX, and the
    // search must end without a result. An exact name is preferred to one of another letter case,
    // even where the latter comes first in the list.
    const struct {
        std::string title;
        std::string templateTrack;
        TrackList list;
        std::optional<std::string> seed;
    } cases[] = {
        {"an audio track by its exact name", "DX", {listed("dx"), listed("DX")}, "DX"},
        {"an audio track by another letter case", "DX", {listed("Dx")}, "Dx"},
        {"the member two folders deep, not an earlier track outside",
         "FX",
         {listed("Wind Early"), listed("FX", Kind::basicFolder), listed("Amb", Kind::routingFolder, "FX"),
          listed("Wind", Kind::audio, "Amb")},
         "Wind"},
        {"the exact folder wins over an audio track of other case",
         "DX",
         {listed("dx"), listed("DX", Kind::basicFolder), listed("DX Main", Kind::audio, "DX")},
         "DX Main"},
        {"a folder holding only a folder",
         "FX",
         {listed("FX", Kind::basicFolder), listed("Amb", Kind::basicFolder, "FX")},
         std::nullopt},
        {"folders that contain each other end the search",
         "FX",
         {listed("FX", Kind::basicFolder), listed("L1", Kind::basicFolder, "L2"),
          listed("L2", Kind::basicFolder, "L1"), listed("Loop", Kind::audio, "L1")},
         std::nullopt},
        {"a parent missing from the list ends the chain",
         "FX",
         {listed("FX", Kind::basicFolder), listed("Stray", Kind::audio, "Gone")},
         std::nullopt},
        {"a track of another kind", "Bus", {listed("Bus", Kind::other)}, std::nullopt},
        {"no such track", "MX", {listed("DX")}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto seed = TemplateTrackMatcher::seed(c.templateTrack, c.list);
        // Only the name of the seed is compared. A case without a seed expects the empty optional,
        // so a wrong track and a missing one fail differently.
        EXPECT_EQ(seed ? std::optional(seed->name) : std::nullopt, c.seed);
    }
}

TEST(TemplateTrackMatcher, ATrackBesideItsTemplateTrackAtItsWidthStandsOnIt) {
    // Six channels are neither mono nor stereo, so the width says only "other" and the number
    // decides: a route with 6 channels matches this track, one with 8 does not.
    auto surround = listed("Sfx 5", Kind::audio, "FX", Width::other);
    surround.channels = 6;
    const TrackList list{listed("DX", Kind::basicFolder),
                         listed("Sync Dialogue", Kind::audio, "DX"),
                         listed("Sync Dialogue 1", Kind::audio, "DX", Width::stereo),
                         listed("Speech 1", Kind::audio, "DX"),
                         listed("FX", Kind::basicFolder),
                         listed("Hard FX", Kind::audio, "FX"),
                         surround,
                         listed("Amb", Kind::basicFolder),
                         listed("Wind", Kind::audio, "Amb"),
                         listed("Loose", Kind::audio),
                         listed("Top"),
                         listed("Other Top")};
    // A track stands on its template when it shares a folder with it, or lies inside it if the
    // template is a folder, and has the width of its route. Sharing the top level is not enough:
    // Other Top beside Top gives false. The route defaults to one channel, which is why Speech 1
    // fails beside Hard FX by its folder and not by its width.
    const struct {
        std::string title;
        TemplateRouting::Route route;
        bool stands;
    } cases[] = {
        {"a copy beside its template track", routeOf("Sync Dialogue 1", "Sync Dialogue", 2), true},
        {"the same, its template track named in another letter case",
         routeOf("Sync Dialogue 1", "sync dialogue", 2), true},
        {"at another width than its route's", routeOf("Speech 1", "Sync Dialogue", 2), false},
        {"a surround track at its width", routeOf("Sfx 5", "Hard FX", 6), true},
        {"a surround track at another width", routeOf("Sfx 5", "Hard FX", 8), false},
        {"in another category's folder", routeOf("Speech 1", "Hard FX"), false},
        {"inside a template track that is a folder", routeOf("Wind", "Amb"), true},
        {"at the top level, as an import lands it", routeOf("Loose", "Sync Dialogue"), false},
        {"beside a template track at the top level", routeOf("Other Top", "Top"), false},
        {"the template track itself", routeOf("Sync Dialogue", "Sync Dialogue"), false},
        {"a template track missing from the session", routeOf("Speech 1", "Studio Speech"), false},
        {"a track missing from the session", routeOf("Gone", "Sync Dialogue"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(TemplateTrackMatcher::standsOnItsTemplate(c.route, list), c.stands);
    }
}

TEST(TemplateTrackMatcher, WidthPlanChangesOnlyCopiesOfTheOtherWidth) {
    // A pair holds the imported track, its width and the copy meant for it.
    const std::vector<TemplateTrackMatcher::Pair> pairs{{"M", Width::mono, "c1"},
                                                        {"S", Width::stereo, "c2"},
                                                        {"U", Width::unknown, "c3"},
                                                        {"O", Width::other, "c4"}};
    // The plan lists the copies to make mono, the copies to make stereo, and the tracks whose
    // width is neither. The second argument is the width the copies start with: from mono only c2
    // has to change, from stereo only c1. The last list holds track names, U and O, and not their
    // copies.
    EXPECT_EQ(TemplateTrackMatcher::widthPlan(pairs, Width::mono),
              (TemplateTrackMatcher::WidthPlan{{}, {"c2"}, {"U", "O"}}));
    EXPECT_EQ(TemplateTrackMatcher::widthPlan(pairs, Width::stereo),
              (TemplateTrackMatcher::WidthPlan{{"c1"}, {}, {"U", "O"}}));
}

class TemplateTrackMatcherScripted : public ::testing::Test {
protected:
    TemplateTrackMatcher::Outcome match(std::vector<TemplateRouting::Route> routes) {
        TemplateTrackMatcher matcher(session, clock);
        return loop.await(matcher.match(std::move(routes)));
    }
    // Keeps only the deletions, in call order, so that a case can compare them without listing the
    // reads in between.
    std::vector<std::string> deletions() const {
        std::vector<std::string> out;
        for (const auto& c : session.calls)
            if (c.starts_with("deleteTracks")) out.push_back(c);
        return out;
    }

    MatcherScriptedSession session;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    testing::TestLoop loop;
    testing::LogCapture log;
};

TEST_F(TemplateTrackMatcherScripted, EmptyRoutesOnlyWriteTheSummary) {
    // Without routes the session is not even read, yet the summary line is written with 0/0.
    EXPECT_EQ(match({}), TemplateTrackMatcher::Outcome{});
    EXPECT_TRUE(session.calls.empty());
    EXPECT_THAT(log.messages("[Template]", "ptsl"),
                ElementsAre("[Template] 0/0 track(s) moved onto template copies"));
}

TEST_F(TemplateTrackMatcherScripted, AnUnreadableSessionLeavesTheGroupAsImportedAfterFiveTries) {
    // No list is scripted, so each read fails. Both tracks are named in one warning because they
    // share a group.
    const auto outcome = match({routeOf("A", "DX"), routeOf("B", "DX")});
    EXPECT_THAT(outcome.warnings,
                ElementsAre("Could not read the session's tracks: [\"A\", \"B\"] left as imported"));
    // Five calls in all means that the reads were the only ones: nothing was duplicated or deleted
    // on the strength of a list that could not be read.
    EXPECT_EQ(session.calls.size(), 5u);
    // There are five pauses for five tries, so the matcher waits one second after the last failed
    // try too. The manual clock records the pauses, which lets the test check them.
    EXPECT_EQ(clock->sleeps(), std::vector<Duration>(5, std::chrono::seconds(1)));
    EXPECT_THAT(
        log.messages("[Template]", "ptsl"),
        ElementsAre("[Template] Track list not readable (attempt 1/5)",
                    "[Template] Track list not readable (attempt 2/5)",
                    "[Template] Track list not readable (attempt 3/5)",
                    "[Template] Track list not readable (attempt 4/5)",
                    "[Template] Track list not readable (attempt 5/5)",
                    "[Template] 0/2 track(s) moved onto template copies",
                    "[Template] Could not read the session's tracks: [\"A\", \"B\"] left as imported"));
}

TEST_F(TemplateTrackMatcherScripted, GroupsWithoutASeedOrIncomingTracksDuplicateNothing) {
    const TrackList list{listed("FX", Kind::basicFolder), listed("Bus", Kind::other), listed("A"),
                         listed("Aux", Kind::other)};
    // Five routes make four groups, FX, Bus, MX and A, and the session is read once for each. The
    // last group has a usable seed, but Gone is missing and Aux is not audio, so no track remains
    // to duplicate for.
    for (int i = 0; i < 4; ++i)
        session.lists.push_back(list);
    const auto outcome = match({routeOf("A", "FX"), routeOf("A2", "Bus"), routeOf("A3", "MX"),
                                routeOf("Gone", "A"), routeOf("Aux", "A")});
    EXPECT_THAT(
        outcome.warnings,
        ElementsAre("Template track \"FX\" is a folder without an audio track: [\"A\"] left as imported",
                    "Template track \"Bus\" is not an audio track: [\"A2\"] left as imported",
                    "Template track \"MX\" is not in the session: [\"A3\"] left as imported",
                    "\"Gone\" is not in the session any more", "\"Aux\" is not an audio track"));
    EXPECT_THAT(session.calls, ElementsAre("trackList", "trackList", "trackList", "trackList"));
}

TEST_F(TemplateTrackMatcherScripted, CopiesThatCannotBeTrustedAreRemoved) {
    const TrackList before{listed("DX"), listed("A"), listed("B")};
    // Gives the list as it looks after a duplication: the tracks from before, followed by the
    // named extras. The matcher can tell copies from older tracks by comparing the two lists.
    auto with = [&](std::vector<std::string> extra) {
        auto list = before;
        for (auto& name : extra)
            list.push_back(listed(std::move(name)));
        return list;
    };
    const struct {
        std::string title;
        // An empty optional is a failed read. The last case needs five of them to use up the tries
        // after the duplication; the copies then stay, since their names are not known, and the
        // warning asks for a check instead.
        std::vector<std::optional<TrackList>> lists; // after the first read
        bool duplicationFails;
        std::string warning;
        std::vector<std::string> deletions;
    } cases[] = {
        {"the duplication fails: the strays it left go",
         {with({"DX.dup1"})},
         true,
         "Duplicating \"DX\" \u00d72 failed (boom): [\"A\", \"B\"] left as imported",
         {"deleteTracks(DX.dup1)"}},
        {"the duplication fails cleanly: nothing to delete",
         {before},
         true,
         "Duplicating \"DX\" \u00d72 failed (boom): [\"A\", \"B\"] left as imported",
         {}},
        {"one copy for two tracks",
         {with({"DX.dup1"})},
         false,
         "Duplicating \"DX\" made [\"DX.dup1\"] for 2 track(s): removed, tracks left as imported",
         {"deleteTracks(DX.dup1)"}},
        {"the session cannot be read after the duplication: copies stay",
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
         false,
         "Could not read the session after duplicating \"DX\": check it for extra copies",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // A fresh session clears the calls, lists and hooks of the previous case, so the scripting
        // has to come after this line.
        session = MatcherScriptedSession();
        session.lists = {before};
        session.lists.insert(session.lists.end(), c.lists.begin(), c.lists.end());
        // The text of the exception reappears in brackets in the expected warning. When nothing is
        // thrown, the duplication counts as done, and the next scripted list decides how many
        // copies it made.
        session.onDuplicate = [fails = c.duplicationFails](const auto&, std::int64_t) {
            if (fails) throw std::runtime_error("boom");
        };
        session.onDeleteTracks = [](const std::vector<std::string>&) { return std::vector<std::string>{}; };
        const auto outcome = match({routeOf("A", "DX"), routeOf("B", "DX")});
        EXPECT_THAT(outcome.warnings, ElementsAre(c.warning));
        EXPECT_TRUE(outcome.moved.empty());
        EXPECT_EQ(deletions(), c.deletions);
    }
}

TEST_F(TemplateTrackMatcherScripted, OnlyTracksStillInTheSessionAreDuplicatedFor) {
    // A single list is scripted, so reads after the failed duplication fail as well. The warning
    // about the duplication is still the same, and no deletion is scripted.
    session.lists = {TrackList{listed("DX"), listed("A"), listed("B")}};
    session.onDuplicate = [](const auto&, std::int64_t) { throw std::runtime_error("boom"); };
    // Gone is dropped before the count is worked out: three routes lead to DX, two copies are
    // requested. Its own warning comes first, and the later one names only A and B.
    const auto outcome = match({routeOf("A", "DX"), routeOf("Gone", "DX"), routeOf("B", "DX")});
    EXPECT_THAT(session.calls, ::testing::Contains("duplicateTracks(DX, 2)"));
    EXPECT_THAT(outcome.warnings,
                ElementsAre("\"Gone\" is not in the session any more",
                            "Duplicating \"DX\" \u00d72 failed (boom): [\"A\", \"B\"] left as imported"));
}

TEST_F(TemplateTrackMatcherScripted, CopiesLeftAtTheWrongWidthAreRemovedWithTheirPairs) {
    // A reports no width and takes stereo from its route; C's six channels fit neither width, so C gets
    // a track of its own width instead of a copy (which this session cannot make).
    const TrackList before{
        listed("MX", Kind::audio, {}, Width::mono), listed("A", Kind::audio, {}, Width::unknown),
        listed("B", Kind::audio, {}, Width::stereo), listed("C", Kind::audio, {}, Width::unknown)};
    // Two copies are enough for three routes, since C does not get one. In order, MX.dup1 goes
    // with A and MX.dup2 with B.
    auto after = before;
    for (const char* copy : {"MX.dup1", "MX.dup2"})
        after.push_back(listed(copy));
    session.lists = {before, after};
    session.onDuplicate = [](const auto&, std::int64_t) {};
    // The error names only MX.dup2, so MX.dup1 counts as changed. B loses its copy and stays as
    // imported, while A keeps its pair; giving up on the whole group would put A into the warning
    // too.
    session.onWidth = [](const std::vector<std::string>&, bool toStereo) {
        throw ProToolsSessionError::channelWidthNotChanged({"MX.dup2"}, toStereo);
    };
    session.onDeleteTracks = [](const std::vector<std::string>&) { return std::vector<std::string>{}; };
    const auto outcome = match({routeOf("A", "MX", 2), routeOf("B", "MX", 2), routeOf("C", "MX", 6)});

    EXPECT_THAT(deletions(), ::testing::Contains("deleteTracks(MX.dup2)"));
    EXPECT_THAT(session.calls, ::testing::Contains("duplicateTracks(MX, 2)"));
    // Guards the two indexed checks below. Warnings after the second are left unchecked.
    ASSERT_GE(outcome.warnings.size(), 2u);
    EXPECT_THAT(outcome.warnings[0],
                ::testing::StartsWith("A 6-channel track for \"C\" could not be made beside \"MX\" ("));
    EXPECT_EQ(outcome.warnings[1], "The copies for [\"B\"] could not be made stereo: left as imported");
    EXPECT_THAT(session.calls, ::testing::Contains("stereo(MX.dup1, MX.dup2)"));
    EXPECT_THAT(session.calls, ::testing::Not(::testing::Contains(::testing::StartsWith("mono("))));
}

TEST_F(TemplateTrackMatcherScripted, ASeedWithoutWidthKeepsItsCopiesAsTheyAre) {
    // The seed's width is unknown, so there is nothing to compare A's stereo with. The copy is
    // left as it is, and the log names the track to look at, although the route asks for two
    // channels.
    const TrackList before{listed("MX", Kind::audio, {}, Width::unknown),
                           listed("A", Kind::audio, {}, Width::stereo)};
    auto after = before;
    after.push_back(listed("MX.dup1"));
    session.lists = {before, after};
    session.onDuplicate = [](const auto&, std::int64_t) {};
    session.onDeleteTracks = [](const std::vector<std::string>&) { return std::vector<std::string>{}; };
    // The outcome is not examined here: the checks concern only the missing width change and the
    // line in the log.
    match({routeOf("A", "MX", 2)});
    EXPECT_THAT(session.calls, ::testing::Not(::testing::Contains(::testing::StartsWith("stereo("))));
    EXPECT_THAT(
        log.messages("[Template] \"MX\" reports", "ptsl"),
        ElementsAre("[Template] \"MX\" reports no mono/stereo width: its copies keep it, check [\"A\"]"));
}

TEST_F(TemplateTrackMatcherScripted, ASurroundTrackTakesItsWidthFromTheSessionWhateverItsRouteSays) {
    // An organise's routes carry no width: the session's 5.1 and 7.1 tracks still get tracks of their own
    // width (which this session cannot make), never a mono copy.
    auto surround = [](const char* name, std::int64_t channels) {
        // The width alone does not tell 5.1 from 7.1, so the channel count has to be set by hand
        // after listed.
        auto t = listed(name, Kind::audio, {}, Width::other);
        t.channels = channels;
        return t;
    };
    session.lists = {TrackList{listed("FX"), surround("S51", 6), surround("S71", 8)}};
    // The routes carry the default of one channel. Had they decided, both tracks would have been
    // given mono copies of FX; the warnings with 6 and 8 channels show that the numbers came from
    // the track list.
    const auto outcome = match({routeOf("S51", "FX"), routeOf("S71", "FX")});
    ASSERT_EQ(outcome.warnings.size(), 2u);
    EXPECT_THAT(outcome.warnings[0],
                ::testing::StartsWith("A 6-channel track for \"S51\" could not be made"));
    EXPECT_THAT(outcome.warnings[1],
                ::testing::StartsWith("A 8-channel track for \"S71\" could not be made"));
    EXPECT_THAT(session.calls, ::testing::Not(::testing::Contains(::testing::StartsWith("duplicateTracks"))));
}

} // namespace
} // namespace kadro
