// Cut, paste, spot, rename and markers over gRPC, as the pipeline's steps use them.
#include "StandIns/ProTools/tests/RawCalls.h"

#include "StandIns/ProTools/Session/TimelinePosition.h"

#include <tuple>

using namespace standin;

namespace {

using Fade = StandInFade;
using Format = StandInTrack::Format;

// One clip channel as the tests compare it: track, channel, name, start, end, source start.
using Row = std::tuple<std::string, std::int64_t, std::string, std::int64_t, std::int64_t, std::int64_t>;

// Every test starts from the same four tracks and their clips, sends commands through the
// inherited helpers, and then compares the session's clips, fades and selections. A refusal text
// is empty when the command succeeded.
class EditCommands : public tests::RawCalls {
protected:
    void SetUp() override {
        RawCalls::SetUp();
        openSession([](StandInSession& s) {
            s.addTrack({.name = "L"});
            s.addTrack({.name = "R"});
            s.addTrack({.name = "St", .format = Format::stereo});
            s.addTrack({.name = "M"});
            // The numbers after the track are the timeline start, the source start and the source
            // end, so "tail" runs from 2500 to 2500 + (2000 - 1500) = 3000. A stereo clip is two
            // entries sharing one id, with channels 1 and 2.
            s.clips = {{"dlg", "/m/dlg_L.wav", "L", 1000, 0, 1000, "1"},
                       {"dlg", "/m/dlg_R.wav", "R", 1000, 0, 1000, "2"},
                       {"tail", "/m/dlg_R.wav", "R", 2500, 1500, 2000, "4"},
                       {"amb", "/m/amb.wav", "St", 0, 0, 4000, "3", 1},
                       {"amb", "/m/amb.wav", "St", 0, 0, 4000, "3", 2}};
            s.fades = {{Fade::Kind::in, "L", 1000, 1100}, {Fade::Kind::out, "R", 1900, 2000}};
        });
    }

    // The clip channels of a track within [from, to).
    std::vector<Row> rowsOn(const std::string& track, std::int64_t from, std::int64_t to) {
        // Clips that overlap the range come back whole, not trimmed to it, and one that merely
        // touches an edge is left out: a clip ending at 2000 is not in [2000, 10000). Sorting
        // makes the result independent of the order in which the session stores its clips.
        std::vector<Row> out;
        for (const auto& c : session().clips)
            if (c.track == track && c.start < to && c.end() > from)
                out.emplace_back(c.track, c.channel, c.name, c.start, c.end(), c.sourceStart);
        std::sort(out.begin(), out.end());
        return out;
    }

    // A fresh stand-in with the arranged session and no dialogs, for the next case of a table.
    void reset() {
        standIn.stop();
        SetUp();
        // A dialog raised by an earlier row would otherwise be mistaken for one raised by the next
        // paste.
        standIn.host().withSessions([](SessionStore& store) { store.ui.dialogs.clear(); });
    }

    bool automationDialogUp() {
        return standIn.host().withSessions([](SessionStore& store) {
            return std::any_of(store.ui.dialogs.begin(), store.ui.dialogs.end(), [](const auto& d) {
                return d.kind == StandInUserInterface::Dialog::Kind::automationMismatch;
            });
        });
    }
};

} // namespace

// Each row cuts a range, pastes it at one position and checks whether the material's lanes fit the
// destination's channels. The automation question is checked apart from the outcome: two monos
// onto stereo ask and paste, while one mono onto stereo asks and is refused.
TEST_F(EditCommands, CutAndPasteMoveEveryChannelAndFitWidths) {
    const struct {
        const char* name;
        std::vector<std::string> from;
        std::int64_t in, out;
        std::vector<std::string> to;
        std::int64_t at;
        bool pastes;
        bool asksAboutAutomation;
        std::vector<Row> landed; // on the destination tracks within [at, at + out - in)
    } cases[] = {
        {"mono part to mono",
         {"L"},
         1200,
         1500,
         {"M"},
         5000,
         true,
         false,
         {{"M", 1, "dlg", 5000, 5300, 200}}},
        {"two monos make a stereo clip",
         {"L", "R"},
         1000,
         2000,
         {"St"},
         6000,
         true,
         true,
         {{"St", 1, "dlg", 6000, 7000, 0}, {"St", 2, "dlg", 6000, 7000, 0}}},
        {"stereo over stereo",
         {"St"},
         500,
         1500,
         {"St"},
         3000,
         true,
         false,
         {{"St", 1, "amb", 3000, 4000, 500}, {"St", 2, "amb", 3000, 4000, 500}}},
        {"mono onto stereo", {"L"}, 1000, 2000, {"St"}, 6000, false, true, {}},
        {"stereo onto mono", {"St"}, 0, 1000, {"M"}, 6000, false, false, {}},
        {"two lanes onto one mono", {"L", "R"}, 1000, 2000, {"M"}, 6000, false, false, {}},
    };
    for (const auto& c : cases) {
        reset();
        select(c.from, c.in, c.out);
        ok(ptsl::CId_Cut);
        // Taken after the cut, because a refused paste must leave the clips as the cut left them,
        // not as they were before it.
        const auto afterCut = session();
        // An empty selection marks the insertion point; the length pasted comes from the cut
        // material.
        select(c.to, c.at, c.at);
        const auto refusal = refusalOf(ptsl::CId_Paste);
        EXPECT_EQ(refusal.empty(), c.pastes) << c.name << ": " << refusal;
        EXPECT_EQ(automationDialogUp(), c.asksAboutAutomation) << c.name;
        if (c.pastes) {
            // Gathered in the order of `to`. For the first row the range is [5000, 5300), and the
            // source start is 1200 - 1000 = 200. In the stereo row the old "amb" material at 3000
            // to 4000 must be gone, or it would show up as extra rows.
            std::vector<Row> landed;
            for (const auto& t : c.to)
                for (auto& r : rowsOn(t, c.at, c.at + c.out - c.in))
                    landed.push_back(r);
            EXPECT_EQ(landed, c.landed) << c.name;
        } else {
            EXPECT_EQ(session().clips, afterCut.clips) << c.name;
        }
    }
}

TEST_F(EditCommands, CutSplitsClipsAtItsEdgesAndTakesTheFadesAlong) {
    // Both edges fall inside the clips and inside a fade. On L the right-hand piece starts at
    // 1950, so its source start is 1950 - 1000 = 950.
    select({"L", "R"}, 1050, 1950);
    ok(ptsl::CId_Cut);
    EXPECT_EQ(rowsOn("L", 0, 10000),
              (std::vector<Row>{{"L", 1, "dlg", 1000, 1050, 0}, {"L", 1, "dlg", 1950, 2000, 950}}));
    // The right-only clip past the range stays where it was.
    EXPECT_EQ(rowsOn("R", 2000, 10000), (std::vector<Row>{{"R", 1, "tail", 2500, 3000, 1500}}));
    // Fades crossing an edge keep their part outside the range.
    EXPECT_EQ(session().fades,
              (std::vector<Fade>{{Fade::Kind::in, "L", 1000, 1050}, {Fade::Kind::out, "R", 1950, 2000}}));

    // The cut material must survive the two refusals, since the third paste still uses what was
    // cut above.
    select({"M", "St"}, 8000, 8000);
    EXPECT_NE(refusalOf(ptsl::CId_Paste), ""); // a mono lane does not fit the stereo track
    select({"M"}, 8000, 8000);
    EXPECT_NE(refusalOf(ptsl::CId_Paste), ""); // two lanes, one track
    // Lanes land on the selected tracks in session order: L's material on L, R's on M.
    select({"M", "L"}, 8000, 8000);
    ok(ptsl::CId_Paste);
    // The part of R's fade inside the cut, 1900 to 1950, keeps its distance from the cut's start:
    // 8000 + (1900 - 1050) = 8850, ending at 8900. The clip is 900 samples long and starts 50
    // samples into its file.
    EXPECT_EQ(session().fades.back(), (Fade{Fade::Kind::out, "M", 8850, 8900}));
    EXPECT_EQ(rowsOn("M", 8000, 9000), (std::vector<Row>{{"M", 1, "dlg", 8000, 8900, 50}}));
}

TEST_F(EditCommands, WithTheLinksOffTheTimelineSelectionLeavesTheEditSelection) {
    select({"L"}, 1000, 1500);
    // Switched off only after the first selection, so the edit selection stays at 1000 to 1500
    // while the next call moves the timeline alone. A cut that followed the timeline would leave
    // two pieces around 1800 to 1900 instead of one from 1500.
    standIn.host().withSessions([](SessionStore& store) { store.ui.linkTimelineAndEdit = false; });
    select({"L"}, 1800, 1900);
    ok(ptsl::CId_Cut);
    EXPECT_EQ(rowsOn("L", 0, 10000), (std::vector<Row>{{"L", 1, "dlg", 1500, 2000, 500}}));
    const auto selection = bodyOf(ptsl::CId_GetTimelineSelection, {{"time_scale", "Samples"}});
    EXPECT_EQ(selection["in_time"], "1800");

    // Linked again, the edit selection follows the timeline once more.
    standIn.host().withSessions([](SessionStore& store) { store.ui.linkTimelineAndEdit = true; });
    select({"L"}, 1500, 1600);
    ok(ptsl::CId_Cut);
    EXPECT_EQ(rowsOn("L", 0, 10000), (std::vector<Row>{{"L", 1, "dlg", 1600, 2000, 600}}));
}

TEST_F(EditCommands, SpottingPlacesACopyOfEveryChannelWithoutFades) {
    const auto spot = [&](const std::string& id, const std::string& track, const std::string& at,
                          const char* unit = "TLType_Samples") {
        // The location travels as text, and its time type decides whether it is read as a sample
        // count or as a time code.
        return refusalOf(
            ptsl::CId_SpotClipsByID,
            {{"src_clips", {id}},
             {"dst_track_name", track},
             {"dst_location_data",
              {{"location_type", "SLType_Start"}, {"location", {{"time_type", unit}, {"location", at}}}}}});
    };
    const struct {
        const char* name;
        std::string id, track, at;
        const char* unit;
        std::vector<Row> placed; // empty: refused
    } cases[] = {
        {"mono clip", "1", "M", "7000", "TLType_Samples", {{"M", 1, "dlg", 7000, 8000, 0}}},
        {"stereo clip",
         "3",
         "St",
         "9000",
         "TLType_Samples",
         {{"St", 1, "amb", 9000, 13000, 0}, {"St", 2, "amb", 9000, 13000, 0}}},
        {"at a time code",
         "4",
         "M",
         "00:00:01:00",
         "TLType_TimeCode",
         {{"M", 1, "tail", 48000, 48500, 1500}}},
        {"stereo onto mono", "3", "M", "7000", "TLType_Samples", {}},
        {"unknown id", "99", "M", "7000", "TLType_Samples", {}},
        {"onto a missing track", "1", "Nope", "7000", "TLType_Samples", {}},
    };
    // The session is rebuilt for each row so that clips placed by one cannot appear in the next.
    // One second of time code is 48000 samples here, which puts the 500-sample "tail" at 48000 to
    // 48500.
    for (const auto& c : cases) {
        reset();
        const auto before = session();
        const auto refusal = spot(c.id, c.track, c.at, c.unit);
        if (c.placed.empty()) {
            EXPECT_NE(refusal, "") << c.name;
            EXPECT_EQ(session().clips, before.clips) << c.name;
        } else {
            EXPECT_EQ(refusal, "") << c.name;
            // A range one sample wide is enough to find every channel that starts there, and the
            // rows still show each clip's full length.
            const auto start = std::get<3>(c.placed.front());
            EXPECT_EQ(rowsOn(c.track, start, start + 1), c.placed) << c.name;
            // Comparing the whole list shows both that the source keeps its fades and that the
            // copy gets none; clip "1" has a fade-in on L that could have come along.
            EXPECT_EQ(session().fades, before.fades) << c.name;
        }
    }
}

TEST_F(EditCommands, ARenameToATakenNameFailsWhateverTheLetterCase) {
    const auto rename = [&](const std::string& from, const std::string& to) {
        return refusalOf(ptsl::CId_RenameTargetTrack, {{"current_name", from}, {"new_name", to}});
    };
    // These two come first, while L and St still have their original spelling, so only a
    // comparison that ignores case can refuse them.
    EXPECT_NE(rename("M", "l"), "");
    EXPECT_NE(rename("M", "ST"), "");
    EXPECT_EQ(rename("L", "l"), ""); // its own name in other letters
    EXPECT_EQ(rename("M", "Dialog"), "");
    EXPECT_EQ(rowsOn("Dialog", 0, 1), std::vector<Row>{});
    // The full list shows that refused renames changed nothing and that renamed tracks keep their
    // place in the session order.
    std::vector<std::string> names;
    for (const auto& t : session().tracks)
        names.push_back(t.name);
    EXPECT_EQ(names, (std::vector<std::string>{"l", "R", "St", "Dialog"}));
    // Fades refer to their track by name, so a rename has to reach them too, or L's fade-in would
    // point at a track that no longer exists.
    EXPECT_EQ(session().fades.front().track, "l");
}

TEST_F(EditCommands, MarkersTakeTimecodeUnderDropFrameRules) {
    withSession([](StandInSession& s) {
        // The rate is set before the start, because the start's sample position is computed from
        // it.
        s.timecodeRate = {30, true, true};
        s.start = TimelinePosition::labelSamples("01:00:00:00", s.sampleRate, s.timecodeRate);
    });
    const auto mark = [&](const std::string& name, const std::string& at) {
        return refusalOf(ptsl::CId_CreateMemoryLocation, {{"name", name},
                                                          {"start_time", at},
                                                          {"time_properties", "TProperties_Marker"},
                                                          {"general_properties", nlohmann::json::object()},
                                                          {"location", "MarkerLocation_MainRuler"},
                                                          {"comments", "note"}});
    };
    // Drop-frame counting skips labels 00 and 01 at each minute not divisible by ten. So
    // 01:01:00;02 directly follows 01:00:59;29 and 01:01:00;00 does not exist, while 01:10:00:00
    // does. The last label tried is the frame just before the session start.
    EXPECT_EQ(mark("a", "01:01:00;02"), "");
    EXPECT_EQ(mark("b", "01:10:00:00"), "");
    EXPECT_NE(mark("skipped", "01:01:00;00"), "");
    EXPECT_NE(mark("before the start", "00:59:59;29"), "");
    // 1800 and 17982 frames after the start, 1601.6 samples each, rounded up.
    const auto listed = bodyOf(ptsl::CId_GetMemoryLocations)["memory_locations"];
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]["start_time"], "2882880");
    // The expected value subtracts two absolute label positions, because 17982 frames of 1601.6
    // samples make 28799971.2, not a whole number.
    EXPECT_EQ(session().memoryLocations[1].start,
              TimelinePosition::labelSamples("01:10:00:00", 48000, {30, true, true}) -
                  TimelinePosition::labelSamples("01:00:00:00", 48000, {30, true, true}));
    EXPECT_EQ(bodyOf(ptsl::CId_GetSessionTimeCodeRate)["current_setting"], "STCR_Fps2997Drop");
}

TEST_F(EditCommands, SamplePositionsCountFromTimecodeZeroWhenTheSessionSaysSo) {
    // One hour at 48000 samples a second, 172800000, so a position counted from zero cannot be
    // confused with one counted from the session start.
    const auto start = TimelinePosition::labelSamples("01:00:00:00", 48000, {25});
    withSession([&](StandInSession& s) {
        s.start = start;
        s.positionsFromTimecodeZero = true;
    });
    const auto listed = bodyOf(ptsl::CId_GetClipList)["clips"];
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed[0]["start_point"]["position"], std::to_string(start + 1000));
    EXPECT_EQ(listed[0]["src_start_point"]["position"], "0"); // file positions stay as they are

    // A selection in samples from time code zero, read back in time code.
    select({"M"}, start + 48000, start + 96000);
    // The session itself stores the selection relative to its start; the offset is applied only
    // where positions enter or leave through commands.
    EXPECT_EQ(session().selectionIn, 48000);
    const auto selection = bodyOf(ptsl::CId_GetTimelineSelection, {{"time_scale", "TimeCode"}});
    EXPECT_EQ(selection["in_time"], "01:00:01:00");
    EXPECT_EQ(selection["out_time"], "01:00:02:00");
    // Counted from the session start, 1000 would be a valid position; counted from time code zero
    // it lies almost an hour too early.
    EXPECT_NE(refusalOf(ptsl::CId_SetTimelineSelection, {{"in_time", "1000"},
                                                         {"out_time", "2000"},
                                                         {"play_start_marker_time", "1000"},
                                                         {"location_type", "TLType_Samples"}}),
              ""); // before the session start
}
