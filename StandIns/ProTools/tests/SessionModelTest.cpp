// The stand-in's session model on its own: the arithmetic its commands rely on.
#include "StandIns/ProTools/Session/StandInClipNames.h"
#include "StandIns/ProTools/Session/StandInRefusal.h"
#include "StandIns/ProTools/Session/StandInSession.h"
#include "StandIns/ProTools/Session/TimelinePosition.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace standin;

namespace {

// Clip fields run name, file, track, timeline start, then start and end within the file. The
// timeline end is derived: 1000 + (600 - 500) = 1100.
StandInSession twoTracks() {
    StandInSession s;
    s.addTrack({.name = "A"});
    s.addTrack({.name = "B"});
    // 100 samples at 1000 on A, from sample 500 of its file.
    s.clips = {{"dlg", "f1", "A", 1000, 500, 600}};
    return s;
}

} // namespace

TEST(StandInSessionModel, CutSplitsClipsAtTheSelectionAndPasteLandsThem) {
    // Cutting 1020 to 1050 leaves a gap; later material is not pulled left. The left piece keeps
    // its start and now ends at file sample 520. The right piece starts at 1050, so its file
    // offset moves by the same 50 samples, 500 + 50 = 550, and the audio stays in sync with its
    // old place.
    auto s = twoTracks();
    s.selectTracks({"A"}, StandInSession::SelectionMode::replace);
    s.selectionIn = 1020;
    s.selectionOut = 1050;
    s.cut();
    EXPECT_EQ(s.clips, (std::vector<StandInClip>{{"dlg", "f1", "A", 1000, 500, 520},
                                                 {"dlg", "f1", "A", 1050, 550, 600}}));

    // Pasted over B's own clip, which keeps only what lies outside the pasted range.
    s.clips.push_back({"amb", "f2", "B", 0, 0, 3000});
    s.selectTracks({"B"}, StandInSession::SelectionMode::replace);
    // An empty selection is an insertion point. The pasted length comes from what was cut, 30
    // samples, and paste moves the selection end to 2000 + 30 = 2030.
    s.selectionIn = s.selectionOut = 2000;
    s.paste();
    EXPECT_EQ(s.selectionOut, 2030);
    // The 30 samples at 2000 replace that stretch of the clip below instead of pushing it right,
    // so its second piece resumes at file sample 2030. The pasted clip keeps file range 520 to 550
    // and changes only its track and start.
    const std::vector<StandInClip> onB{{"amb", "f2", "B", 0, 0, 2000},
                                       {"amb", "f2", "B", 2030, 2030, 3000},
                                       {"dlg", "f1", "B", 2000, 520, 550}};
    // The first two clips are the pieces left on A. The comparison depends on order, so it also
    // pins that the pasted clip is appended after the trimmed ones.
    EXPECT_EQ(std::vector<StandInClip>(s.clips.begin() + 2, s.clips.end()), onB);

    // B was the one selected track, so subtracting it leaves none. Both commands must then refuse,
    // even though something was cut earlier.
    s.selectTracks({"B"}, StandInSession::SelectionMode::subtract);
    EXPECT_THROW(s.cut(), StandInRefusal);
    EXPECT_THROW(s.paste(), StandInRefusal);
}

TEST(StandInSessionModel, TracksAreInsertedNamedAndDeletedWithTheirFolders) {
    StandInSession s;
    s.addTrack({.name = "DX", .kind = StandInTrack::Kind::basicFolder});
    s.addTrack({.name = "DX 1", .parent = "DX"});
    s.addTrack({.name = "FX"});
    using I = StandInSession::Insertion;
    // Numbering skips names already in use: with "DX 1" taken, two new tracks become "DX 2" and
    // "DX 3". They also take the parent of the track they are placed after, here the folder DX.
    EXPECT_EQ(s.createTracks(2, "DX", StandInTrack::Kind::audio, StandInTrack::Format::mono, false, I::after,
                             "DX 1"),
              (std::vector<std::string>{"DX 2", "DX 3"}));
    // Placed after a folder, a track becomes its sibling and not its member. It must land behind
    // the folder's last member, or it would split the folder's block in the list.
    EXPECT_EQ(
        s.createTracks(1, "M", StandInTrack::Kind::audio, StandInTrack::Format::mono, false, I::after, "DX"),
        (std::vector<std::string>{"M"}));
    EXPECT_EQ(
        s.createTracks(1, "Top", StandInTrack::Kind::audio, StandInTrack::Format::mono, false, I::first, ""),
        (std::vector<std::string>{"Top"}));
    // Each entry is written as name<parent, so one comparison checks both the list order and the
    // nesting.
    std::vector<std::string> order;
    for (const auto& t : s.tracks)
        order.push_back(t.name + (t.parent.empty() ? "" : "<" + t.parent));
    EXPECT_EQ(order, (std::vector<std::string>{"Top", "DX", "DX 1<DX", "DX 2<DX", "DX 3<DX", "M", "FX"}));

    // The copy shows that a refused creation leaves the track list as it was, for a count of zero,
    // an empty name and a neighbour that does not exist.
    const auto before = s.tracks;
    for (auto bad :
         {std::make_pair(std::int64_t{0}, std::string("X")), std::make_pair(std::int64_t{1}, std::string())})
        EXPECT_THROW(s.createTracks(bad.first, bad.second, StandInTrack::Kind::audio,
                                    StandInTrack::Format::mono, false, I::last, ""),
                     StandInRefusal);
    EXPECT_THROW(s.createTracks(1, "X", StandInTrack::Kind::audio, StandInTrack::Format::mono, false,
                                I::before, "Nope"),
                 StandInRefusal);
    EXPECT_EQ(s.tracks, before);

    s.clips = {{"c", "f", "DX 2", 0, 0, 10}, {"d", "f", "FX", 0, 0, 10}};
    // Deleting the folder takes its three members along, so seven tracks become three: Top, M and
    // FX. The clip on "DX 2" goes with its track and the one on FX stays.
    s.deleteTracks({"DX"});
    ASSERT_EQ(s.tracks.size(), 3u);
    EXPECT_EQ(s.clips.size(), 1u);
    // DX is already gone. FX exists and is named first, yet it must survive, so the names have to
    // be checked before anything is removed.
    EXPECT_THROW(s.deleteTracks({"FX", "DX"}), StandInRefusal);
    EXPECT_EQ(s.tracks.size(), 3u);
}

TEST(StandInSessionModel, TimelinePositions) {
    using Unit = TimelinePosition::Unit;
    const StandInSession s; // 48 kHz, 25 frames, starting at time code zero
    // At 25 frames a second one frame is 48000 / 25 = 1920 samples, so 12 frames add 23040.
    EXPECT_EQ(TimelinePosition::parse("01:00:00:12", Unit::timeCode, s), 48000LL * 3600 + 23040);
    EXPECT_EQ(TimelinePosition::format(48000LL * 3600 + 23040, Unit::timeCode, s), "01:00:00:12");
    EXPECT_EQ(TimelinePosition::format(std::int64_t{1} << 50, Unit::samples, s), "1125899906842624");
    // Hours do not wrap at 24. The rest after whole seconds is about 0.22 s, or 5.5 frames, and is
    // truncated to frame 5.
    EXPECT_EQ(TimelinePosition::format(std::int64_t{1} << 50, Unit::timeCode, s), "6515624:27:39:05");
    // Frames must stay below the rate and minutes below 60, all four fields are needed, and
    // nothing may follow them.
    for (const char* bad : {"01:00:00:25", "01:60:00:00", "1:2:3", "01:00:00:00x", ""})
        EXPECT_THROW(TimelinePosition::parse(bad, Unit::timeCode, s), StandInRefusal) << bad;
    // Sample positions are refused when negative, when followed by other characters, or when too
    // large for 64 bits.
    for (const char* bad : {"-5", "12a", "99999999999999999999", ""})
        EXPECT_THROW(TimelinePosition::parse(bad, Unit::samples, s), StandInRefusal) << bad;
}

TEST(StandInSessionModel, DropFrameAndPulledDownLabels) {
    // The fields are the nominal frame rate, whether it is pulled down by 1000/1001, and whether
    // labels drop frames. So {30, true, true} is 29.97 drop frame.
    const StandInTimecodeRate df{30, true, true}, ndf{30, true, false}, film{24, true, false};
    // A label stands for the first whole sample of its frame, so fractions round up. Ten minutes
    // at drop frame is 18000 - 9 * 2 = 17982 frames, and 17982 * 1601.6 = 28799971.2 gives
    // 28799972.
    const struct {
        StandInTimecodeRate rate;
        const char* label;
        std::int64_t samples; // at 48 kHz: 1601.6 samples a frame at 29.97, 2002 at 23.976
    } cases[] = {
        {df, "00:00:01:00", 48048},    {df, "00:01:00;02", 2882880},    // frame 1800
        {df, "00:10:00:00", 28799972}, {df, "01:00:00:00", 172799828},  // frames 17982, 107892
        {ndf, "00:01:00:00", 2882880}, {ndf, "01:00:00:00", 172972800}, // frames 1800, 108000
        {film, "00:00:01:00", 48048},  {StandInTimecodeRate{25}, "10:00:00:24", 1728046080},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimelinePosition::labelSamples(c.label, 48000, c.rate), c.samples) << c.label;
        // Written back with ";" before the frames at drop frame, ":" otherwise.
        std::string back = c.label;
        // Index 8 is the separator before the frames in "hh:mm:ss:ff". The input may use either
        // character, but the output depends on the rate alone.
        back[8] = c.rate.dropFrame ? ';' : ':';
        EXPECT_EQ(TimelinePosition::label(c.samples, 48000, c.rate), back) << c.label;
        // One sample earlier must still belong to the frame before. Comparing as text works
        // because the fields have fixed widths and run from hours down to frames.
        EXPECT_EQ(TimelinePosition::label(c.samples - 1, 48000, c.rate) < back, true) << c.label;
    }
    // Drop-frame labels skip frames 0 and 1 of every minute but each tenth.
    for (const char* skipped : {"00:01:00:00", "00:01:00;01", "01:09:00:01"})
        EXPECT_THROW(TimelinePosition::labelSamples(skipped, 48000, df), StandInRefusal) << skipped;
    // The same label is valid at 29.97 without drop frame, so the refusal depends on the drop flag
    // and not on the pulled-down rate.
    EXPECT_NO_THROW(TimelinePosition::labelSamples("00:01:00:00", 48000, ndf));

    const struct {
        StandInTimecodeRate rate;
        const char* text;
        const char* token;
    } rates[] = {{{25}, "25", "STCR_Fps25"},
                 {df, "29.97 Drop", "STCR_Fps2997Drop"},
                 {ndf, "29.97", "STCR_Fps2997"},
                 {film, "23.976", "STCR_Fps23976"},
                 {{30, false, true}, "30 Drop", "STCR_Fps30Drop"}};
    for (const auto& r : rates) {
        EXPECT_EQ(r.rate.text(), r.text);
        EXPECT_EQ(r.rate.token(), r.token);
    }
}

TEST(StandInSessionModel, WirePositionsCountFromTheSessionStartOrTimecodeZero) {
    using Unit = TimelinePosition::Unit;
    StandInSession s;
    // The start is held in samples from time code zero, here 3600 * 48000 = 172800000. Parsed
    // positions count from that start, so "01:00:01:00" gives 48000.
    s.start = TimelinePosition::labelSamples("01:00:00:00", 48000, s.timecodeRate);
    EXPECT_EQ(TimelinePosition::parse("01:00:01:00", Unit::timeCode, s), 48000);
    EXPECT_EQ(TimelinePosition::format(48000, Unit::timeCode, s), "01:00:01:00");
    // This label lies one frame before the session start and would give -1920, so it is refused.
    EXPECT_THROW(TimelinePosition::parse("00:59:59:24", Unit::timeCode, s), StandInRefusal);
    EXPECT_EQ(TimelinePosition::format(48000, Unit::samples, s), "48000");
    // The flag shifts sample positions on the wire only; the model still counts from the session
    // start. Sample 48000 is written as 172848000 and reads back as 48000, while a bare "48000"
    // would lie before the start.
    s.positionsFromTimecodeZero = true;
    EXPECT_EQ(TimelinePosition::format(48000, Unit::samples, s), std::to_string(s.start + 48000));
    EXPECT_EQ(TimelinePosition::parse(std::to_string(s.start + 48000), Unit::samples, s), 48000);
    EXPECT_THROW(TimelinePosition::parse("48000", Unit::samples, s), StandInRefusal);
}

TEST(StandInSessionModel, ClipListNamesTakeTheFileNameOrANumber) {
    using A = StandInClipNames::Arrival;
    // The third field of an arrival makes it list under its file name. Names that then collide are
    // all numbered, the first one included. In the third row "Take.wav" and "Take" differ, so
    // neither gets a number.
    const struct {
        std::vector<A> arriving;
        std::vector<std::string> listed;
    } cases[] = {
        {{{"Dialog", "d.wav"}, {"Door", "x.wav"}}, {"Dialog", "Door"}},
        {{{"Dialog", "d.wav"}, {"Dialog", "e.wav"}}, {"Dialog-01", "Dialog-02"}},
        {{{"Take", "Take.wav", true}, {"Take", "Take.wav"}}, {"Take.wav", "Take"}},
        {{{"a", "T.wav", true}, {"b", "T.wav", true}}, {"T.wav-01", "T.wav-02"}},
        {std::vector<A>(100, A{"X", "x.wav"}), {}},
    };
    for (const auto& c : cases) {
        const auto names = StandInClipNames::listNames(c.arriving);
        if (c.listed.empty()) { // a hundred of one name take three digits
            EXPECT_EQ(names.front(), "X-001");
            EXPECT_EQ(names.back(), "X-100");
        } else {
            EXPECT_EQ(names, c.listed);
        }
    }
}
