// Clip ranges and spans read from a session text, and the deletion guard's decisions, pure and through a
// scripted session.
#include "KadroApp/Pipeline/Gestures/TrackDeletionGuard.h"
#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroApp/Pipeline/Gestures/ClipTransfer.h"
#include "KadroApp/Pipeline/Gestures/ProToolsGestures.h"

#include "StandIns/ProTools/SessionText/SessionInfoTextWriter.h"

#include <gmock/gmock.h>

namespace kadro::testing {
namespace {

using ::testing::ElementsAre;
using Text = norvi::protools::ProToolsSessionText;
using Keep = TrackDeletionGuard::Keep;

Text::Row guardRow(std::string clip, std::int64_t start, std::int64_t end) {
    Text::Row row;
    row.clipName = std::move(clip);
    row.startSample = start;
    row.endSample = end;
    return row;
}
Text::Track guardTrack(std::string name, std::vector<Text::Row> rows = {}) {
    Text::Track t;
    t.name = std::move(name);
    t.rows = std::move(rows);
    return t;
}
// Defaults to an audio track, the one kind the guard may delete.
ProToolsTrackInfo info(std::string name, ProToolsTrackInfo::Kind kind = ProToolsTrackInfo::Kind::audio) {
    ProToolsTrackInfo t;
    t.name = std::move(name);
    t.kind = kind;
    return t;
}

// Tracks sharing a name cannot be told apart by name, so their ranges go into one entry, in text
// order and unsorted: the two A tracks give 10–20, 0–10, 1–2. Fade rows count too. An empty track
// keeps an entry with no ranges, which sets it apart from a name that is absent.
TEST(ProToolsGestures, ClipRangesKeepEveryTrackAndGatherSharedNames) {
    Text text;
    text.tracks = {guardTrack("A", {guardRow("a1", 10, 20), guardRow("(fade in)", 0, 10)}),
                   guardTrack("Empty"), guardTrack("B", {guardRow("b1", 5, 6)}),
                   guardTrack("A", {guardRow("a2", 1, 2)})};
    const auto ranges = ProToolsGestures::clipRanges(text);
    EXPECT_EQ(ranges, (ProToolsGestures::ClipRanges{
                          {"A", {{10, 20}, {0, 10}, {1, 2}}}, {"B", {{5, 6}}}, {"Empty", {}}}));
    EXPECT_TRUE(ProToolsGestures::clipRanges(Text{}).empty());
}

TEST(ClipTransfer, SpansReachFromTheFirstClipToTheLastEnd) {
    Text text;
    text.tracks = {guardTrack("L", {guardRow("l", 1000, 5000)}), guardTrack("R", {guardRow("r", 3000, 9000)}),
                   guardTrack("Late", {guardRow("x", 20000, 30000)}), guardTrack("None")};
    // The earliest start comes from L and the latest end from R, giving 1000 to 9000. Late lies
    // outside the requested names and does not stretch the span.
    EXPECT_EQ(ClipTransfer::clipSpan(text, {"L", "R"}), (SampleRange{1000, 9000}));
    // An empty track and a missing one both leave nothing to measure, so there is no span instead
    // of a zero one.
    EXPECT_EQ(ClipTransfer::clipSpan(text, {"None", "Absent"}), std::nullopt);
    // Starts at 0 and not at the first clip, which begins at 1000. Without clips it still returns
    // a range, 0 to 0, unlike clipSpan.
    EXPECT_EQ(ClipTransfer::toSessionEnd(text), (SampleRange{0, 30000}));
    EXPECT_EQ(ClipTransfer::toSessionEnd(Text{}), (SampleRange{0, 0}));
}

TEST(ClipTransfer, LostClipsAreDescribedByTrack) {
    const std::vector<TransferredClip> clips{{"L", "a", {}}, {"R", "b", {}}, {"L", "c", {}}};
    // Clips are gathered per track in order of first appearance, so c joins a under L although R's
    // clip stands between them.
    EXPECT_EQ(ClipTransferResult::describe(clips), "L: a, c; R: b");
    // The first list holds lost clips and the second those not confirmed; what() reports them
    // separately after the message.
    const ClipTransferError error("Paste failed", {clips[0]}, {clips[1]});
    EXPECT_STREQ(error.what(), "Paste failed; clip(s) lost: L: a; clip(s) not confirmed: R: b");
}

// A track may go when the track list calls it audio, the session text lists it too, and no row
// that counts is left on it. Any other result keeps it and gives the reason.
TEST(TrackDeletionGuard, DeletesOnlyListedEmptyAudioTracks) {
    const std::vector<ProToolsTrackInfo> tracks{info("Folder", ProToolsTrackInfo::Kind::basicFolder),
                                                info("Routing", ProToolsTrackInfo::Kind::routingFolder),
                                                info("Aux", ProToolsTrackInfo::Kind::other),
                                                info("Full"),
                                                info("Removed"),
                                                info("Mixed"),
                                                info("Empty"),
                                                info("NotInText")};
    Text text;
    // Folder, Routing and Aux have no rows here, so their kind alone must keep them. Unknown
    // appears only in this text and NotInText only in the track list; both end up unlisted,
    // because the two sources have to agree that a track exists.
    text.tracks = {guardTrack("Folder"),
                   guardTrack("Routing"),
                   guardTrack("Aux"),
                   guardTrack("Full", {guardRow("line", 0, 10)}),
                   guardTrack("Removed", {guardRow("old", 0, 10), guardRow("(fade out)", 10, 20)}),
                   guardTrack("Mixed", {guardRow("old", 0, 10), guardRow("user", 30, 40)}),
                   guardTrack("Empty"),
                   guardTrack("Unknown")};
    // True means the row does not count as content. Both rows of Removed are discounted, the fade
    // included, so that track may go. Mixed still has the user row and is kept.
    const auto unwanted = [](std::string_view track, const Text::Row& row) {
        return (track == "Removed" || track == "Mixed") && row.clipName != "user";
    };
    const struct {
        std::string name;
        // Empty when the track may be deleted.
        std::optional<Keep> keep;
    } cases[] = {
        {"Folder", Keep::folder},   {"Routing", Keep::folder},     {"Aux", Keep::notAudio},
        {"Full", Keep::holdsClips}, {"Mixed", Keep::holdsClips},   {"Unknown", Keep::unlisted},
        {"Absent", Keep::unlisted}, {"NotInText", Keep::unlisted}, {"Removed", std::nullopt},
        {"Empty", std::nullopt},
    };
    for (const auto& c : cases) {
        // One name per call, so the outcome belongs to that track alone. This is the pure
        // decision: "deleted" lists what may go, and no session is touched.
        const auto outcome = TrackDeletionGuard::decide({c.name}, tracks, text, unwanted);
        if (c.keep) {
            EXPECT_THAT(outcome.kept, ElementsAre(TrackDeletionGuard::Kept{c.name, *c.keep})) << c.name;
            EXPECT_TRUE(outcome.deleted.empty()) << c.name;
        } else {
            EXPECT_THAT(outcome.deleted, ElementsAre(c.name)) << c.name;
        }
    }
    // Without an unwanted-row test every row counts.
    EXPECT_EQ(TrackDeletionGuard::decide({"Removed"}, tracks, text).kept.size(), 1u);
    // The same track, kept just above with one Kept entry, becomes deletable once its rows are
    // discounted by name.
    EXPECT_THAT(
        TrackDeletionGuard::decide({"Removed"}, tracks, text, TrackDeletionGuard::allRowsOf({"Removed"}))
            .deleted,
        ElementsAre("Removed"));
}

// The scripted session answers the track list and a text export; the deletion asks only for what may go.
class GuardedSession : public ScriptedProToolsSession {
public:
    // Both hooks must be set before the guard runs, since calling an empty std::function throws.
    std::function<std::vector<ProToolsTrackInfo>()> onTrackList;
    std::function<std::string()> onSessionReport;

    asio::awaitable<std::vector<ProToolsTrackInfo>> trackList() override {
        // Recorded before the hook runs, so a call whose hook throws still shows up in the list;
        // the unreadable-session check below relies on this for sessionReport.
        calls.push_back("trackList");
        co_return onTrackList();
    }
    asio::awaitable<std::string> sessionReport() override {
        calls.push_back("sessionReport");
        co_return onSessionReport();
    }
};

// The stand-in's export of a session with a track "Full" holding a clip and an empty track "Empty".
std::string guardReport() {
    standin::StandInSession session;
    for (const char* name : {"Full", "Empty"}) {
        standin::StandInTrack track;
        track.name = name;
        session.addTrack(track);
    }
    // The clip names its track by the string "Full", so it must match the name added in the loop
    // above. Empty is left without clips.
    session.clips.push_back({"line", "/Audio/line.wav", "Full", 100, 0, 100});
    standin::SessionInfoTextWriter::Options options;
    // Asks for times in samples, the unit in which Text::Row holds its start and end.
    options.times = standin::SessionInfoTextWriter::TimeFormat::samples;
    return standin::SessionInfoTextWriter::write(session, options);
}

// Runs the whole path: read the track list, read the text export, decide, then request deletion of
// what passed.
TEST(TrackDeletionGuard, ASessionDeletionAsksOnlyForTracksThatMayGo) {
    TestLoop loop;
    GuardedSession session;
    session.onTrackList = [] {
        return std::vector{info("Full"), info("Empty"), info("F", ProToolsTrackInfo::Kind::basicFolder)};
    };
    session.onSessionReport = [] { return guardReport(); };
    // The hook returns the names that were not deleted; echoing its input plays a session that
    // refuses everything.
    session.onDeleteTracks = [](const std::vector<std::string>& names) { return names; }; // nothing goes
    const std::vector<std::string> asked{"F", "Full", "Empty", "Gone"};
    const auto outcome = loop.await(TrackDeletionGuard::deleteTracks(session, asked));
    // Both reads come before the deletion, and of the four names asked for, the session is sent
    // Empty alone.
    EXPECT_THAT(session.calls, ElementsAre("trackList", "sessionReport", "deleteTracks(Empty)"));
    EXPECT_TRUE(outcome.deleted.empty());
    // Empty passed the guard but the session left it in place, so it is reported here and not
    // under kept, which is for tracks the guard held back.
    EXPECT_THAT(outcome.notDeleted, ElementsAre("Empty"));
    EXPECT_THAT(outcome.kept, ElementsAre(TrackDeletionGuard::Kept{"F", Keep::folder},
                                          TrackDeletionGuard::Kept{"Full", Keep::holdsClips},
                                          TrackDeletionGuard::Kept{"Gone", Keep::unlisted}));
    // Combines kept and not deleted in the order asked. Gone is included although no such track is
    // listed, so the result means "not deleted by this call" and does not prove that a track
    // exists.
    EXPECT_THAT(outcome.remaining(asked), ElementsAre("F", "Full", "Empty", "Gone"));

    // An unreadable session deletes nothing.
    session.calls.clear();
    // The return type has to be spelled out: a lambda that just throws deduces void, which does
    // not convert to a function returning std::string.
    session.onSessionReport = []() -> std::string { throw std::runtime_error("no text"); };
    // The exception does not reach the caller. It turns into a kept entry with its own reason, and
    // since the content is unknown, no delete request follows the two reads.
    const auto unread = loop.await(TrackDeletionGuard::deleteTracks(session, {"Empty"}));
    EXPECT_THAT(session.calls, ElementsAre("trackList", "sessionReport"));
    EXPECT_THAT(unread.kept, ElementsAre(TrackDeletionGuard::Kept{"Empty", Keep::unreadable}));
}

} // namespace
} // namespace kadro::testing
