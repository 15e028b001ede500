// Timeline selection, clip list, memory locations, clip edits and the transport against the stand-in.
// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "StandIns/ProTools/StandInTesting/TypedClientFixture.h"

using namespace norvi::protools;
using namespace norvi::protools::testing;

namespace {

class ClipCommands : public TypedClientFixture {
protected:
    // (limit, offset) of every request of `command`.
    std::vector<std::pair<std::int64_t, std::int64_t>> pagesAskedFor(PTSLCommand command) {
        std::vector<std::pair<std::int64_t, std::int64_t>> out;
        for (const auto& body : sent(command))
            out.emplace_back(body["pagination_request"]["limit"], body["pagination_request"]["offset"]);
        return out;
    }
};

constexpr std::int64_t hourAt48k = 48000LL * 3600;

// The source range always starts at 1000, so a length of 96000 gives 1000 to 97000. The file id is
// made from the original track name and still shows where a clip came from after it has moved.
standin::StandInClip clipAt(std::string name, std::string track, std::int64_t start, std::int64_t length) {
    return {std::move(name), "file-" + track, std::move(track), start, 1000, 1000 + length};
}

} // namespace

TEST_F(ClipCommands, ListingsPastOnePageAreReadToTheirEnd) {
    // The host gives at most 250 entries a page, whatever the client asks for.
    auto client = clientOf(newest, 250);
    // Clip i starts at second i and lasts 24000 samples, so at 48000 per second clip 2 starts at
    // 2.0 and lasts 0.5.
    openSession([](standin::StandInSession& s) {
        for (int i = 0; i < 600; ++i)
            s.clips.push_back(clipAt("c" + std::to_string(i), "A", 48000LL * i, 24000));
        s.clips[599].start = std::int64_t{1} << 40; // past 32 bits
        for (int i = 0; i < 1001; ++i)
            s.memoryLocations.push_back({.number = i + 1, .name = "m" + std::to_string(i), .start = i});
    });

    const auto clips = run(client->clipList(48000));
    ASSERT_EQ(clips.size(), 600u);
    EXPECT_EQ(clips[2].name, "c2");
    EXPECT_EQ(clips[2].timelineStart, 2.0);
    EXPECT_EQ(clips[2].duration(), 0.5);
    EXPECT_EQ(clips[599].timelineStart, static_cast<double>(std::int64_t{1} << 40) / 48000);
    using Pages = std::vector<std::pair<std::int64_t, std::int64_t>>;
    // The offset grows by the number of entries received, not by the limit asked for. With steps
    // of 10000 the client would skip everything after the first 250 clips. The last page brings
    // the remaining 100.
    EXPECT_EQ(pagesAskedFor(PTSLCommand::getClipList), (Pages{{10000, 0}, {10000, 250}, {10000, 500}}));

    const auto locations = run(client->getMemoryLocations());
    ASSERT_EQ(locations.size(), 1001u);
    EXPECT_EQ(locations[1000].number, 1001);
    EXPECT_EQ(locations[1000].startTime, "1000");
    EXPECT_TRUE(locations[1000].isMarker);
    // Four pages of 250 and a fifth with the one entry left over.
    EXPECT_EQ(pagesAskedFor(PTSLCommand::getMemoryLocations).size(), 5u);
}

TEST_F(ClipCommands, ListingsThatStopEarlySaySo) {
    auto client = clientOf();
    openSession();
    const auto entry = R"({"number": 1, "name": "m"})";
    // A full page without a total asks for the next; a short page ends the listing.
    std::string full = R"({"memory_locations": [)";
    // 1000 entries make a full page for this command. All are identical, as is the one on the next
    // page, yet all 1001 are kept: equal entries alone don't count as a repeated page.
    for (int i = 0; i < 1000; ++i)
        full += std::string(i ? "," : "") + entry;
    scriptBody(PTSLCommand::getMemoryLocations, full + "]}");
    scriptBody(PTSLCommand::getMemoryLocations, std::string(R"({"memory_locations": [)") + entry + "]}");
    EXPECT_EQ(run(client->getMemoryLocations()).size(), 1001u);

    // Each listing starts with two entries and a stated total of 5, so ending there would lose
    // three without notice. An empty list and an absent key both count as an early end; a value
    // that isn't a list is reported as missing, with the offset reached.
    const struct {
        std::string secondPage;
        std::string says;
    } cases[] = {
        {R"({"memory_locations": [], "pagination_response": {"total": 5}})",
         "ended after 2 of the 5 entries"},
        {R"({"memory_locations": 7})", "missing 'memory_locations' at offset 2; 2 entries read, more remain"},
        {R"({"other": []})", "ended after 2 of the 5 entries"},
    };
    for (const auto& c : cases) {
        scriptBody(PTSLCommand::getMemoryLocations, std::string(R"({"memory_locations": [)") + entry + "," +
                                                        entry + R"(], "pagination_response": {"total": 5}})");
        scriptBody(PTSLCommand::getMemoryLocations, c.secondPage);
        const auto error = failure(client->getMemoryLocations());
        EXPECT_EQ(error.kind(), PTSLError::Kind::commandFailed);
        EXPECT_NE(error.message().find(c.says), std::string::npos) << error.message();
    }
    scriptBody(PTSLCommand::getClipList,
               R"({"clip_list": [{"clip_full_name": "a"}], "pagination_response": {"total": 3}})");
    scriptBody(PTSLCommand::getClipList, R"({"clip_list": []})");
    // The same rule holds for the clip list, which otherwise accepts malformed replies quietly.
    EXPECT_NE(failure(client->clipList(48000)).message().find("GetClipList ended after 1 of the 3"),
              std::string::npos);
}

// A host that ignores the offset and states no total would be asked forever: the repeat ends it.
TEST_F(ClipCommands, AListingStopsWhereAPageRepeats) {
    auto client = clientOf();
    openSession();
    // The entries are numbered 1 to 1000 and differ from each other, so only the page as a whole
    // can be recognised as a repeat.
    std::string full = R"({"memory_locations": [)";
    for (int i = 0; i < 1000; ++i)
        full += std::string(i ? "," : "") + R"({"number": )" + std::to_string(i + 1) + R"(, "name": "m"})";
    // One page more than the client should ask for. It reads the first, sees the second repeat it
    // and stops; the repeated entries are dropped, which leaves 1000 and not 2000.
    for (int i = 0; i < 3; ++i)
        scriptBody(PTSLCommand::getMemoryLocations, full + "]}");
    EXPECT_EQ(run(client->getMemoryLocations()).size(), 1000u);
    EXPECT_EQ(pagesAskedFor(PTSLCommand::getMemoryLocations).size(), 2u);
}

TEST_F(ClipCommands, ClipListOnlyFromHostsThatHaveIt) {
    // The clip list needs at least 2025.6: 2025.5.9 is still too old in spite of its higher
    // revision, and an unknown version counts as too old. In both cases the client returns an
    // empty list without sending a request.
    const struct {
        std::optional<standin::ServiceVersion> version;
        bool asks;
    } hosts[] = {{std::nullopt, false},
                 {standin::ServiceVersion{2025, 5, 9}, false},
                 {standin::ServiceVersion{2025, 6, 0}, true}};
    for (const auto& host : hosts) {
        auto client = clientOf(host.version);
        openSession([](standin::StandInSession& s) { s.clips.push_back(clipAt("a", "A", 0, 10)); });
        // Requests of earlier rows stay on record, so only the increase within this row says
        // whether the client asked.
        const auto before = requestsOf(wireId(PTSLCommand::getClipList)).size();
        EXPECT_EQ(run(client->clipList(48000)).size(), host.asks ? 1u : 0u);
        EXPECT_EQ(requestsOf(wireId(PTSLCommand::getClipList)).size(), before + (host.asks ? 1 : 0));
    }
}

TEST_F(ClipCommands, RepliesOfTheWrongShape) {
    auto client = clientOf();
    openSession();
    // Clips are read from `clip_list`, or from `clips` where the first is absent or not a list.
    // All other shapes, even a body that isn't JSON, give no clips instead of an error.
    const struct {
        std::string body;
        std::size_t clips;
    } clipReplies[] = {
        {R"({"clips": [{"clip_full_name": "a"}, {"clip_full_name": "b"}]})", 2},
        {R"({"clip_list": 3, "clips": [{"clip_full_name": "a"}]})", 1},
        {R"({"clip_list": [{"clip_full_name": "a"}]})", 1},
        {R"({"clips": 3})", 0},
        {"not JSON", 0},
        {"", 0},
        {"[]", 0},
    };
    for (const auto& c : clipReplies) {
        scriptBody(PTSLCommand::getClipList, c.body);
        EXPECT_EQ(run(client->clipList(48000)).size(), c.clips) << c.body;
    }

    scriptBody(PTSLCommand::getMemoryLocations, R"({"memory_locations": []})");
    EXPECT_TRUE(run(client->getMemoryLocations()).empty());
    // Memory locations are read more strictly than clips. An absent key still means none, but a
    // value of the wrong type is a command failure and an empty body a decoding error.
    scriptBody(PTSLCommand::getMemoryLocations, "{}");
    EXPECT_TRUE(run(client->getMemoryLocations()).empty());
    scriptBody(PTSLCommand::getMemoryLocations, R"({"memory_locations": "none"})");
    EXPECT_EQ(failure(client->getMemoryLocations()),
              PTSLError::commandFailed("PTSL GetMemoryLocations response missing 'memory_locations'"));
    scriptBody(PTSLCommand::getMemoryLocations, "");
    EXPECT_THROW(run(client->getMemoryLocations()), kadro::DecodingError);

    // An object without a state gives the empty state, whereas an empty body can't be decoded and
    // throws.
    scriptBody(PTSLCommand::getTransportState, "{}");
    EXPECT_EQ(run(client->transportState()), PTSLTransportState(""));
    scriptBody(PTSLCommand::getTransportState, "");
    EXPECT_THROW(run(client->transportState()), kadro::DecodingError);
}

TEST_F(ClipCommands, SelectionsAreSetAndReadInTheHostsUnits) {
    auto client = clientOf();
    openSession();
    // Two seconds from hour one at 48 kHz: 96000 samples later is 01:00:02:00 when the same
    // selection is read back in time code below.
    run(client->setTimelineSelection(std::to_string(hourAt48k), std::to_string(hourAt48k + 96000), "0",
                                     PTSLTimelineLocationType::samples));
    EXPECT_EQ(sent(PTSLCommand::setTimelineSelection).back()["location_type"], "TLType_Samples");
    EXPECT_EQ(session().selectionIn, hourAt48k);
    EXPECT_EQ(run(client->timelineSelection(PTSLTimelineLocationType::samples)),
              (TimelineSelection{std::to_string(hourAt48k), std::to_string(hourAt48k + 96000)}));
    // Read in time code, the oldest way, from every host.
    EXPECT_EQ(run(client->getTimelineSelection()), (TimelineSelection{"01:00:00:00", "01:00:02:00"}));
    EXPECT_EQ(sent(PTSLCommand::getTimelineSelection).back(), kadro::Json({{"time_scale", "TimeCode"}}));

    // A bare insertion point is a selection in one reading only.
    run(client->setTimelineSelection("01:00:00:00", "01:00:00:00"));
    // getTimelineSelection takes equal ends as no selection, while timelineSelection returns them.
    // A caller that needs the bare insertion point has to use the second.
    EXPECT_EQ(run(client->getTimelineSelection()), std::nullopt);
    EXPECT_EQ(run(client->timelineSelection(PTSLTimelineLocationType::timeCode)),
              (TimelineSelection{"01:00:00:00", "01:00:00:00"}));

    const auto refused = failure(client->setTimelineSelection("01:00:02:00", "01:00:00:00"));
    EXPECT_NE(refused.message().find("ends before it starts"), std::string::npos) << refused.message();

    // `strict` is what getTimelineSelection returns and `lenient` what timelineSelection returns.
    // In the first row the blanks and the tab are trimmed before the ends are compared, so the two
    // are equal and the strict reading gives nothing. Times that are missing or not strings give
    // nothing in both.
    const struct {
        std::string body;
        std::optional<TimelineSelection> strict, lenient;
    } replies[] = {
        {R"({"in_time": " 01:00:00:00\t", "out_time": "01:00:00:00"})", std::nullopt,
         TimelineSelection{"01:00:00:00", "01:00:00:00"}},
        {R"({"in_time": "1", "out_time": 2})", std::nullopt, std::nullopt},
        {R"({"in_time": "1"})", std::nullopt, std::nullopt},
        {"[]", std::nullopt, std::nullopt},
    };
    for (const auto& r : replies) {
        scriptBody(PTSLCommand::getTimelineSelection, r.body);
        EXPECT_EQ(run(client->getTimelineSelection()), r.strict) << r.body;
        // Scripted again because the first reading has used up the reply.
        scriptBody(PTSLCommand::getTimelineSelection, r.body);
        EXPECT_EQ(run(client->timelineSelection(PTSLTimelineLocationType::timeCode)), r.lenient) << r.body;
    }
    // Valid JSON of the wrong shape, like "[]" above, means no selection; text that can't be
    // parsed at all throws.
    for (const char* body : {"", "not JSON"}) {
        scriptBody(PTSLCommand::getTimelineSelection, body);
        EXPECT_THROW(run(client->getTimelineSelection()), kadro::DecodingError) << body;
    }
}

TEST_F(ClipCommands, OlderHostsGetTheirOwnSelectionBodies) {
    auto client = clientOf(standin::ServiceVersion{2025, 5, 0});
    openSession();
    run(client->setTimelineSelection("480", "960"));
    // This host gets no `location_type`. The in time is repeated as play start and pre-roll start
    // and the out time as post-roll stop, with both rolls switched off by the text "TB_False", not
    // a JSON false.
    EXPECT_EQ(sent(PTSLCommand::setTimelineSelection).back(),
              kadro::Json({{"play_start_marker_time", "480"},
                           {"in_time", "480"},
                           {"out_time", "960"},
                           {"pre_roll_start_time", "480"},
                           {"post_roll_stop_time", "960"},
                           {"pre_roll_enabled", "TB_False"},
                           {"post_roll_enabled", "TB_False"}}));
    EXPECT_EQ(run(client->timelineSelection(PTSLTimelineLocationType::samples)),
              (TimelineSelection{"480", "960"}));
    EXPECT_EQ(sent(PTSLCommand::getTimelineSelection).back(), kadro::Json({{"time_scale", "Samples"}}));
}

TEST_F(ClipCommands, ClipsMoveByCutAndPaste) {
    auto client = clientOf();
    openSession([](standin::StandInSession& s) {
        s.addTrack({.name = "A"});
        s.addTrack({.name = "B"});
        // "amb" stays where it is, so after the cut and paste the moved clip is the second in the
        // list, which the index 1 below relies on.
        s.clips = {clipAt("dlg", "A", 48000, 96000), clipAt("amb", "B", 0, 48000)};
    });
    run(client->selectAllClipsOnTrack("A"));
    run(client->cut());
    // The order matters: paste puts the clip on the selected track at the insertion point, so both
    // are set after the cut and before the paste. Equal in and out times of 480000 set a point
    // without a range.
    run(client->selectTracksByName({"B"}, PTSLSelectionMode::replace));
    run(client->setTimelineSelection("480000", "480000"));
    run(client->paste());
    run(client->renameTargetClip("dlg", "dlg moved", false));

    const auto clips = session().clips;
    ASSERT_EQ(clips.size(), 2u);
    // Track, start and name have changed; the file id and the source range 1000 to 97000 are those
    // of the clip that was cut.
    EXPECT_EQ(clips[1], (standin::StandInClip{"dlg moved", "file-A", "B", 480000, 1000, 97000}));
    // 480000 samples at 48000 per second.
    EXPECT_EQ(run(client->clipList(48000))[1].timelineStart, 10.0);

    EXPECT_EQ(failure(client->renameTargetClip("gone", "x", true)).kind(), PTSLError::Kind::commandFailed);
    // The command carries no target state and only flips the current one, so the transport is read
    // after each call: playing first, stopped again after the second.
    run(client->togglePlayState());
    EXPECT_EQ(run(client->transportState()).kind(), PTSLTransportState::Kind::playing);
    run(client->togglePlayState());
    EXPECT_TRUE(run(client->transportState()).isStopped());
}
