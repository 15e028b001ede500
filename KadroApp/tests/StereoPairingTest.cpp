/*
 * Checks how StereoPairing finds the left and right tracks of one recording, from its small
 * helpers up to whole timelines. The helpers are tested on plain values, while larger tests build
 * tracks and clips in a Fixture, mostly through Layout, and hand them to detectPairs. Its
 * Detection lists ordered pairs and the positions of sides that stayed unproven. Where all stages
 * run, pairingByChannel comes first because it may rename tracks, detectPairs then reads those
 * names, and applying turns the result into pair identifiers and channels. Two tests read session
 * files from a corpus.
 */
#include "KadroApp/Pipeline/StereoPairing.h"

#include "KadroApp/AAF/MorvaneSessionReader.h"
#include "KadroApp/tests/ClassificationFixtures.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace kadro {
namespace {

using namespace testing;
using Pair = StereoPairing::Pair;
using Source = StereoPairing::Pair::Source;

// Tracks whose clips start every ten seconds, named `clipNames` (or "c" + index).
struct Layout {
    Fixture f;

    // Appends one track and returns its index in f.tracks. Rows past the end of clipNames are
    // named by index, so tracks added without names share both layout and clip names, which is
    // enough to pair two mono neighbours called "Boom". The shift moves every clip by the same
    // number of samples.
    std::size_t add(const std::string& name, int rows, std::int64_t shift = 0,
                    std::vector<std::string> clipNames = {}) {
        std::vector<PlacedClip> placed;
        for (int i = 0; i < rows; ++i) {
            auto id =
                f.clip(i < static_cast<int>(clipNames.size()) ? clipNames[i] : "c" + std::to_string(i), 5);
            placed.push_back(at(id, i * 480000 + shift));
        }
        return f.track(name, placed);
    }
    StereoPairing::Detection detect() const { return StereoPairing::detectPairs(f.tracks, f.clips); }
};

TEST(StereoPairing, SideOfName) {
    // A Side holds the lower-case base name, whether it is the left side, and the suffix in its
    // left spelling. "Amb_r" gives "_l", the same suffix as "Dialog_L", so two sides written in
    // one style can be matched by comparing base and suffix.
    struct Case {
        const char* name;
        std::optional<StereoPairing::Side> side;
    };
    using Side = StereoPairing::Side;
    // The marker must stand at the end, after a separator or in brackets: "Ambleft" has no
    // separator and "Dial L2" ends in a digit, so neither has a side. A bare "_L" is a side with
    // an empty base. Trailing blanks are ignored, even the wide space U+3000.
    for (const auto& [name, side] : {
             Case{"Dialog_L", Side{"dialog", true, "_l"}},
             Case{"Dialog (R) ", Side{"dialog", false, "(l)"}},
             Case{"Amb.Right", Side{"amb", false, ".left"}},
             Case{"VO 1 r", Side{"vo 1", false, " l"}},
             Case{"_L", Side{"", true, "_l"}},
             Case{"Amb_LEFT", Side{"amb", true, "_left"}},
             Case{"Amb-Right", Side{"amb", false, "-left"}},
             Case{"Amb left", Side{"amb", true, " left"}},
             Case{"Amb(L)", Side{"amb", true, "(l)"}},
             Case{"Amb_Rt", Side{"amb", false, "_lt"}},
             Case{"Amb.lt", Side{"amb", true, ".lt"}},
             Case{"Amb.R", Side{"amb", false, ".l"}},
             Case{"Amb-l", Side{"amb", true, "-l"}},
             Case{"Amb_r", Side{"amb", false, "_l"}},
             Case{"Dialog L \u3000", Side{"dialog", true, " l"}},
             Case{"Car", std::nullopt},
             Case{"Dial L2", std::nullopt},
             Case{"Boom R1", std::nullopt},
             Case{"Ambleft", std::nullopt},
         })
        EXPECT_EQ(StereoPairing::side(name), side) << name;
    EXPECT_EQ(StereoPairing::trimmingTrailingWhitespace("  a \t\n"), "  a");
}

TEST(StereoPairing, RowsCountersAndSplits) {
    using Row = StereoPairing::Row;
    auto rows = [](std::vector<std::int64_t> starts, std::int64_t duration = 240000) {
        std::vector<Row> out;
        for (auto s : starts)
            out.push_back(Row{s, duration, ""});
        return out;
    };
    // Starts may differ by 12000 samples, but 12001 is too far. Durations have the same inclusive
    // limit: 100 against 12100 passes and 100 against 12101 does not.
    EXPECT_TRUE(StereoPairing::layoutMatch(rows({0}), rows({12000})));
    EXPECT_FALSE(StereoPairing::layoutMatch(rows({0}), rows({12001})));
    EXPECT_TRUE(StereoPairing::layoutMatch(rows({0}, 100), rows({0}, 12100)));
    EXPECT_FALSE(StereoPairing::layoutMatch(rows({0}, 100), rows({0}, 12101)));
    EXPECT_FALSE(StereoPairing::layoutMatch({}, rows({0})));

    auto ten = rows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    for (auto& r : ten)
        r.start *= 480000;
    // Moves the first rows by 100000 samples. That is beyond the 12000 limit and still 380000
    // short of the next row, so a moved row fits neither its own partner nor the one after it.
    auto withMisses = [&](int misses) {
        auto y = ten;
        for (int i = 0; i < misses; ++i)
            y[i].start += 100000;
        return y;
    };
    EXPECT_TRUE(StereoPairing::layoutMatch(ten, withMisses(2)));
    EXPECT_FALSE(StereoPairing::layoutMatch(ten, withMisses(3)));
    auto twenty = ten;
    for (auto r : ten)
        twenty.push_back(Row{r.start + 4800000, r.duration, ""});
    auto twentyMisses = [&](int misses) {
        auto y = twenty;
        for (int i = 0; i < misses; ++i)
            y[i].start += 100000;
        return y;
    };
    // Twenty rows may miss no more than ten could: 2 of 10 passes at 20 percent while 3 of 20
    // fails at 15, so a plain share of misses would not meet both checks.
    EXPECT_TRUE(StereoPairing::layoutMatch(twenty, twentyMisses(2)));
    EXPECT_FALSE(StereoPairing::layoutMatch(twenty, twentyMisses(3)));

    auto counter = StereoPairing::trailingCounter(" Take_12\n");
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->base, "Take");
    EXPECT_EQ(counter->number, 12);
    // Four digits are too many for a counter, and a blank is not accepted as its separator.
    EXPECT_FALSE(StereoPairing::trailingCounter("Take-1234"));
    EXPECT_FALSE(StereoPairing::trailingCounter("Take 3"));

    auto named = [](std::vector<std::pair<std::string, std::string>> names) {
        StereoPairing::RowMatch m;
        for (auto& [a, b] : names)
            m.emplace_back(Row{0, 0, a}, Row{0, 0, b});
        return m;
    };
    // The answer has three values. True means the first track is the left side because its
    // counters are lower, false means the two are swapped, and nullopt means the names prove
    // nothing.
    EXPECT_EQ(StereoPairing::clipNamesProveASplit(named({{"Take_1", "Take_2"}, {"Take_3", "Take_4"}})), true);
    EXPECT_EQ(StereoPairing::clipNamesProveASplit(named({{"Take_2", "Take_1"}, {"Take_4", "Take_3"}})),
              false);
    // Equal names prove a split and keep the given order. Unrelated names prove nothing, and
    // neither do empty ones, although they are equal too.
    EXPECT_EQ(StereoPairing::clipNamesProveASplit(named({{"A", "A"}, {"B", "B"}})), true);
    EXPECT_EQ(StereoPairing::clipNamesProveASplit(named({{"A", "B"}, {"C", "D"}})), std::nullopt);
    EXPECT_EQ(StereoPairing::clipNamesProveASplit(named({{"", ""}})), std::nullopt);
    EXPECT_EQ(StereoPairing::clipNamesProveASplit({}), std::nullopt);
    // One lower and one higher: no clear direction.
    EXPECT_EQ(StereoPairing::clipNamesProveASplit(named({{"T_1", "T_2"}, {"T_4", "T_3"}})), std::nullopt);
}

TEST(StereoPairing, DetectsNameAndNeighbourPairs) {
    struct Case {
        std::vector<std::string> names;
        std::vector<Pair> pairs;
        std::set<std::int64_t> unproven;
    };
    // Pairs are written left first. A name pair needs one base and one suffix style but not
    // neighbouring tracks, as "DIALOG_L" and "dialog_r" show; "Dialog_L" and "Dialog.R" differ in
    // style and pair through their clips instead. With "A_L", "A_L", "A_R" the right side takes
    // the nearer left, and track 0 stays unproven.
    for (const auto& [names, pairs, unproven] : {
             Case{{"DIALOG_L", "Other", "dialog_r"}, {{0, 2, Source::name}}, {}},
             Case{{"Dialog_L", "Dialog.R"}, {{0, 1, Source::clips}}, {}},
             Case{{"Dialog_R", "Dialog_Left"}, {{1, 0, Source::clips}}, {}},
             Case{{"A_L", "A_L", "A_R"}, {{1, 2, Source::name}}, {0}},
             Case{{"Boom", "Boom"}, {{0, 1, Source::clips}}, {}},
             Case{{"Boom", "Boom_L"}, {}, {1}},
             Case{{}, {}, {}},
         }) {
        Layout l;
        for (const auto& name : names)
            l.add(name, 4);
        auto d = l.detect();
        EXPECT_EQ(d.pairs, pairs) << names.size();
        EXPECT_EQ(d.unproven, unproven) << names.size();
    }
}

TEST(StereoPairing, NeighboursBySplitClipNames) {
    const std::vector<std::string> low{"Take_1", "Take_3", "Take_5"}, high{"Take_2", "Take_4", "Take_6"};
    // The lower counters mark the left side, whichever track is on top: with Take_2 above Take_1
    // the pair is {1, 0}.
    for (bool upperLow : {true, false}) {
        Layout l;
        l.add("Mic A", 3, 0, upperLow ? low : high);
        l.add("Mic B", 3, 0, upperLow ? high : low);
        auto expected = upperLow ? Pair{0, 1, Source::clips} : Pair{1, 0, Source::clips};
        EXPECT_EQ(l.detect().pairs, (std::vector<Pair>{expected}));
    }
    Layout differ;
    differ.add("Mic A", 3, 0, {"X", "Y", "Z"});
    differ.add("Mic B", 3, 0, {"P", "Q", "R"});
    EXPECT_TRUE(differ.detect().pairs.empty());
}

// Identical clip names prove a split only when the clips play different channels: the same channel of
// one source on two neighbours is one recording twice (a copy, a solo/mute test), which never pairs.
TEST(StereoPairing, NeighboursPlayingTheSameChannelOfOneSourceAreNoSplit) {
    // An empty mob or channel means that the source is not known. Clip names then decide alone, so
    // those cases still pair.
    struct Case {
        const char* what;
        std::optional<std::string> upperMob, lowerMob;
        std::optional<std::int64_t> upperChannel, lowerChannel;
        bool pairs;
    };
    for (const auto& c :
         {Case{"same mob, same channel", "m1", "m1", 1, 1, false},
          Case{"same mob, channels 1 and 2", "m1", "m1", 1, 2, true},
          Case{"two mobs", "m1", "m2", 1, 1, true},
          Case{"no channel known", "m1", "m1", std::nullopt, std::nullopt, true},
          Case{"no source known", std::nullopt, std::nullopt, std::nullopt, std::nullopt, true}}) {
        Layout l;
        const std::vector<std::string> names{"Boom", "Boom", "Boom"};
        l.add("Audio 1", 3, 0, names);
        l.add("Audio 2", 3, 0, names);
        for (std::size_t t = 0; t < 2; ++t)
            for (const auto& placed : l.f.tracks[t].clips) {
                auto& clip = l.f.clips.at(placed.clipID);
                clip.sourceMobID = t == 0 ? c.upperMob : c.lowerMob;
                clip.sourceChannel = t == 0 ? c.upperChannel : c.lowerChannel;
            }
        EXPECT_EQ(l.detect().pairs.size(), c.pairs ? 1u : 0u) << c.what;
    }
}

// Corpus timelines whose neighbouring tracks play one mono file at the same places (a solo and a mute
// track, clip gain on copies): none of them is taken for a stereo pair.
TEST(StereoPairing, RealNeighboursOfOneMonoFileStayUnpaired) {
    KADRO_REQUIRE_CORPUS(corpus);
    for (const char* name : {"MC_Track_Solo_Mute.aaf", "MC_Audio_Levels.aaf"}) {
        TestLoop loop;
        MorvaneSessionReader reader{BundledTools{}};
        const auto payload = loop.await(reader.session(corpus / "aaf/libaaf/aaf" / name));
        Fixture f;
        for (const auto& t : payload.tracks) {
            std::vector<PlacedClip> placed;
            for (const auto& c : t.clips) {
                const auto id = f.clipOfSamples(c.name, c.durationSamples);
                // Mob and channel must be carried over, because they tell one channel used twice
                // from two channels of a split.
                f.clips.at(id).sourceMobID = c.mobID;
                f.clips.at(id).sourceChannel = c.sourceChannel;
                placed.push_back(at(id, c.timelineStartSamples));
            }
            f.tracks[f.track(t.name, placed)].channelCount = t.channelCount.value_or(1);
        }
        auto tracks = StereoPairing::pairingByChannel(f.tracks, f.clips);
        EXPECT_EQ(StereoPairing::detectPairs(tracks, f.clips).pairs, std::vector<Pair>{}) << name;
    }
}

TEST(StereoPairing, ApplyingSetsIdentifiersAndClearsUnprovenHints) {
    LogCapture log;
    Layout l;
    // The video track at index 0 shifts the numbering: detection skips it, so "Mic A" is 0 in a
    // pair but 1 in l.f.tracks.
    l.f.tracks[l.add("Picture", 1)].mediaType = MediaType::video;
    l.add("Mic A", 3, 0, {"S", "S", "S"});
    l.add("Mic B", 3, 0, {"S", "S", "S"});
    l.add("Room_L", 3);
    l.add("Spot", 1, 77777);
    l.add("Room_R", 3, 300000); // a name pair whose layouts differ
    l.f.tracks[3].channel = Track::Channel::left;
    l.f.tracks[5].channel = Track::Channel::stereo;
    auto d = l.detect();
    EXPECT_EQ(d.pairs, (std::vector<Pair>{{0, 1, Source::clips}}));
    // Positions 2 and 4 are Room_L and Room_R, tracks 3 and 5 of the full list. Their starts lie
    // 300000 samples apart, so the matching names are not confirmed.
    EXPECT_EQ(d.unproven, (std::set<std::int64_t>{2, 4}));
    auto tracks = StereoPairing::applying(d, l.f.tracks);
    EXPECT_EQ(tracks[1].stereoPairID, "sp-0-1");
    EXPECT_EQ(tracks[2].stereoPairID, "sp-0-1");
    EXPECT_EQ(tracks[1].channel, Track::Channel::left);
    EXPECT_EQ(tracks[2].channel, Track::Channel::right);
    // The unproven left hint is removed, while the stereo mark on Room_R stays although that track
    // is unproven too.
    EXPECT_EQ(tracks[3].channel, std::nullopt);
    EXPECT_EQ(tracks[5].channel, Track::Channel::stereo);
    EXPECT_EQ(tracks[0], l.f.tracks[0]);
    EXPECT_EQ(log.messages(), (std::vector<std::string>{
                                  "Stereo pair: \"Mic A\" + \"Mic B\" (names kept, paired as sp-0-1)",
                                  "Cleared unproven channel hint on \"Room_L\" (no confirmed stereo partner)",
                              }));
}

TEST(StereoPairing, PairingByChannelHints) {
    LogCapture log;
    Layout l;
    // These clip names differ from those of "Boom 2" only in case, counter and side suffix, so the
    // two tracks count as sides of one recording.
    l.add("Boom", 2, 0, {"A-1", "B_L"});
    l.add("Boom 2", 2, 0, {"a-7", "b.r"});
    l.add("Lav_L", 2);
    l.add("Lav 2", 2, 0, {"x", "y"});
    l.f.tracks[0].channel = l.f.tracks[2].channel = Track::Channel::left;
    l.f.tracks[1].channel = l.f.tracks[3].channel = Track::Channel::right;
    auto tracks = StereoPairing::pairingByChannel(l.f.tracks, l.f.clips);
    EXPECT_EQ(tracks[0].name, "Boom_L");
    EXPECT_EQ(tracks[1].name, "Boom_R");
    EXPECT_EQ(tracks[2].name, "Lav_L"); // already carries a suffix
    EXPECT_EQ(tracks[3].name, "Lav 2");
    EXPECT_EQ(tracks[1].channel, Track::Channel::right);
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"Paired stereo: \"Boom_L\" + \"Boom_R\""}));
    // Each clip name is lower-cased and loses its counter or side suffix, then the names are
    // joined with a bar: "A-1" and "B_L" give "a|b".
    EXPECT_EQ(StereoPairing::fingerprint(l.f.tracks[0], l.f.clips), "a|b");

    auto d = StereoPairing::detectPairs(tracks, l.f.clips);
    // The rename is what makes this a name pair, since "Boom" and "Boom 2" carry no side of their
    // own.
    EXPECT_EQ(d.pairs.front(), (Pair{0, 1, Source::name}));
    EXPECT_EQ(StereoPairing::pairingByChannel({}, {}), std::vector<Track>{});
}

// Only mono tracks are sides: wider tracks with side names, equal layouts or channel hints stay apart.
TEST(StereoPairing, TracksOfMoreThanOneChannelAreNeverASide) {
    // Every width gets three kinds of evidence that can pair mono tracks: side names, equal names
    // over equal layouts, and opposite channel hints.
    for (std::int64_t width : {2, 6, 8, 16}) {
        Layout l;
        l.add("Mix_L", 4);
        l.add("Mix_R", 4);
        l.add("Stem", 4);
        l.add("Stem", 4);
        l.add("Bed", 4);
        l.add("Bed 2", 4);
        for (auto& track : l.f.tracks)
            track.channelCount = width;
        l.f.tracks[4].channel = Track::Channel::left;
        l.f.tracks[5].channel = Track::Channel::right;
        const auto d = l.detect();
        EXPECT_TRUE(d.pairs.empty()) << width;
        EXPECT_TRUE(d.unproven.empty()) << width;
        EXPECT_EQ(StereoPairing::pairingByChannel(l.f.tracks, l.f.clips), l.f.tracks) << width;
    }
    // A wider track exported as one mono track per channel under one name (more than two neighbours):
    // its channels, numbered like split takes, are no pairs; two such neighbours still are.
    // The session reader numbers the repeated names ("Bed", "Bed.1", "Bed.2"), and they are still one track.
    for (const bool numbered : {false, true})
        for (const std::size_t channels : {3u, 16u}) {
            Layout split;
            // Counting from 1 leaves channel 1 with the bare name and gives channel 2 the suffix
            // ".1". The clip names rise from "multi-01" to "multi-02", which on two tracks alone
            // would look like a split.
            for (std::size_t c = 1; c <= channels; ++c)
                split.add("Audio 10 - custom" + (numbered && c > 1 ? "." + std::to_string(c - 1) : ""), 4, 0,
                          std::vector<std::string>(4, "multi-0" + std::to_string(c)));
            EXPECT_TRUE(split.detect().pairs.empty()) << channels << (numbered ? " numbered" : "");
        }
    // The same channels once a session named them apart ("Unknown 7", "Unknown 8", ...): clip names
    // counting up over more than two neighbours still make no pair.
    for (const std::size_t channels : {3u, 16u}) {
        Layout renamed;
        for (std::size_t c = 1; c <= channels; ++c)
            renamed.add("Unknown " + std::to_string(c + 6), 4, 0,
                        std::vector<std::string>(4, "multi-channel-" + std::to_string(c)));
        EXPECT_TRUE(renamed.detect().pairs.empty()) << channels;
    }
    // The same kind of counting on exactly two tracks does pair, which marks the limit of the rule
    // above.
    Layout two;
    two.add("Boom", 4, 0, std::vector<std::string>(4, "take-01"));
    two.add("Boom", 4, 0, std::vector<std::string>(4, "take-02"));
    EXPECT_EQ(two.detect().pairs, (std::vector<Pair>{{0, 1, Source::clips}}));

    // A mono track beside a wide one with the same layout is no pair either.
    Layout mixed;
    mixed.add("Dialog_L", 4);
    mixed.add("Dialog_R", 4);
    mixed.f.tracks[1].channelCount = 6;
    EXPECT_TRUE(mixed.detect().pairs.empty());
    EXPECT_EQ(mixed.detect().unproven, (std::set<std::int64_t>{0}));
}

// Real timelines with 5.1, 7.1 and 16-channel tracks: the pairing stages leave every wide track unpaired.
TEST(StereoPairing, WideTracksOfRealTimelinesStayUnpaired) {
    KADRO_REQUIRE_CORPUS(corpus);
    for (const char* name : {"Resolve 18.5.aaf", "Resolve 17.4.6.aaf"}) {
        TestLoop loop;
        MorvaneSessionReader reader{BundledTools{}};
        const auto payload = loop.await(reader.session(corpus / "aaf/libaaf/aaf" / name));
        Fixture f;
        std::int64_t wide = 0;
        for (const auto& t : payload.tracks) {
            std::vector<PlacedClip> placed;
            for (const auto& c : t.clips)
                placed.push_back(at(f.clipOfSamples(c.name, c.durationSamples), c.timelineStartSamples));
            f.tracks[f.track(t.name, placed)].channelCount = t.channelCount.value_or(1);
            wide += t.channelCount.value_or(1) > 2;
        }
        // Without a track wider than stereo, the checks below would pass without testing anything
        // wide.
        ASSERT_GT(wide, 0) << name << " has no track wider than stereo";
        auto tracks = StereoPairing::pairingByChannel(f.tracks, f.clips);
        tracks = StereoPairing::applying(StereoPairing::detectPairs(tracks, f.clips), tracks);
        // The 16-channel track comes as sixteen mono tracks of one name, which the reader numbers
        // ("custom 16ch", "custom 16ch.1", ...): none of them pairs either.
        std::map<std::string, int> named;
        // Cuts a final dot and its digits, so "custom 16ch.1" and "custom 16ch" fall into one
        // group. The tail must be digits only and not empty: "Amb.R" and a name that ends in a dot
        // stay as they are.
        const auto unnumbered = [](const std::string& n) {
            const auto dot = n.find_last_of('.');
            return dot != std::string::npos && dot + 1 < n.size() &&
                           n.find_first_not_of("0123456789", dot + 1) == std::string::npos
                       ? n.substr(0, dot)
                       : n;
        };
        for (const auto& track : tracks)
            ++named[unnumbered(track.name)];
        ASSERT_TRUE(std::any_of(named.begin(), named.end(), [](const auto& n) { return n.second == 16; }))
            << name << " has no sixteen mono tracks of one name";
        // Covers wide tracks and every name shared by more than two tracks. A name used twice is
        // left out, because two mono neighbours of one name may pair.
        for (const auto& track : tracks)
            if (track.channelCount > 1 || named[unnumbered(track.name)] > 2) {
                EXPECT_EQ(track.stereoPairID, std::nullopt) << name << ": " << track.name << " ("
                                                            << track.channelCount << " channels)";
            }
    }
}

} // namespace
} // namespace kadro
