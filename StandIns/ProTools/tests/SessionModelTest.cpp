// The stand-in's session model on its own: the arithmetic its commands rely on.
#include "StandIns/ProTools/Session/StandInRefusal.h"
#include "StandIns/ProTools/Session/StandInSession.h"
#include "StandIns/ProTools/Session/TimelinePosition.h"

#include <gtest/gtest.h>

using namespace standin;

namespace {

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
    s.selectionIn = s.selectionOut = 2000;
    s.paste();
    EXPECT_EQ(s.selectionOut, 2030);
    const std::vector<StandInClip> onB{{"amb", "f2", "B", 0, 0, 2000},
                                       {"amb", "f2", "B", 2030, 2030, 3000},
                                       {"dlg", "f1", "B", 2000, 520, 550}};
    EXPECT_EQ(std::vector<StandInClip>(s.clips.begin() + 2, s.clips.end()), onB);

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
    EXPECT_EQ(s.createTracks(2, "DX", StandInTrack::Kind::audio, StandInTrack::Format::mono, false, I::after,
                             "DX 1"),
              (std::vector<std::string>{"DX 2", "DX 3"}));
    EXPECT_EQ(
        s.createTracks(1, "M", StandInTrack::Kind::audio, StandInTrack::Format::mono, false, I::after, "DX"),
        (std::vector<std::string>{"M"}));
    EXPECT_EQ(
        s.createTracks(1, "Top", StandInTrack::Kind::audio, StandInTrack::Format::mono, false, I::first, ""),
        (std::vector<std::string>{"Top"}));
    std::vector<std::string> order;
    for (const auto& t : s.tracks)
        order.push_back(t.name + (t.parent.empty() ? "" : "<" + t.parent));
    EXPECT_EQ(order, (std::vector<std::string>{"Top", "DX", "DX 1<DX", "DX 2<DX", "DX 3<DX", "M", "FX"}));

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
    s.deleteTracks({"DX"});
    ASSERT_EQ(s.tracks.size(), 3u);
    EXPECT_EQ(s.clips.size(), 1u);
    EXPECT_THROW(s.deleteTracks({"FX", "DX"}), StandInRefusal);
    EXPECT_EQ(s.tracks.size(), 3u);
}

TEST(StandInSessionModel, TimelinePositions) {
    using Unit = TimelinePosition::Unit;
    EXPECT_EQ(TimelinePosition::parse("01:00:00:12", Unit::timeCode, 48000, 25), 48000LL * 3600 + 23040);
    EXPECT_EQ(TimelinePosition::format(48000LL * 3600 + 23040, Unit::timeCode, 48000, 25), "01:00:00:12");
    EXPECT_EQ(TimelinePosition::format(std::int64_t{1} << 50, Unit::samples, 48000, 25), "1125899906842624");
    EXPECT_EQ(TimelinePosition::format(std::int64_t{1} << 50, Unit::timeCode, 48000, 25), "6515624:27:39:05");
    for (const char* bad : {"01:00:00:25", "01:60:00:00", "1:2:3", "01:00:00:00x", ""})
        EXPECT_THROW(TimelinePosition::parse(bad, Unit::timeCode, 48000, 25), StandInRefusal) << bad;
    for (const char* bad : {"-5", "12a", "99999999999999999999", ""})
        EXPECT_THROW(TimelinePosition::parse(bad, Unit::samples, 48000, 25), StandInRefusal) << bad;
}
