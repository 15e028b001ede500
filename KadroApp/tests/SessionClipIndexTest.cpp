// The session clip index: name variants, which row a name finds, and track aliases.
#include "KadroApp/Pipeline/Movements/SessionClipIndex.h"
#include "KadroApp/Pipeline/Movements/ClipNames.h"
#include "KadroApp/tests/MovementFixtures.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using movementtest::sessionText;

// The base name loses a hyphen and digits only at the very end, so "Dialog-3.wav" and "Dialog-"
// stay whole while "-12" becomes empty. The alias drops "(Stereo)" and then "(Mono)", each once
// and in that order, which is why the reverse order keeps "(Stereo)". A no-break space or
// lower-case suffix does not match.
TEST(ClipNames, Variants) {
    const struct {
        const char* name;
        const char* base;
        const char* withoutWav;
        const char* alias;
    } cases[] = {
        {"Dialog-3", "Dialog", "Dialog-3", "Dialog-3"},
        {"Dialog-3.wav", "Dialog-3.wav", "Dialog-3", "Dialog-3.wav"},
        {"Take.WAV", "Take.WAV", "Take", "Take.WAV"},
        {"-12", "", "-12", "-12"},
        {"Dialog-", "Dialog-", "Dialog-", "Dialog-"},
        {"Music (Stereo)", "Music (Stereo)", "Music (Stereo)", "Music"},
        {"Music (Mono) (Stereo)", "Music (Mono) (Stereo)", "Music (Mono) (Stereo)", "Music"},
        {"Music (Stereo) (Mono)", "Music (Stereo) (Mono)", "Music (Stereo) (Mono)", "Music (Stereo)"},
        {"Music\u00A0(stereo)", "Music\u00A0(stereo)", "Music\u00A0(stereo)", "Music\u00A0(stereo)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClipNames::baseName(c.name), c.base) << c.name;
        EXPECT_EQ(ClipNames::withoutWav(c.name), c.withoutWav) << c.name;
        EXPECT_EQ(ClipNames::trackAlias(c.name), c.alias) << c.name;
    }
}

// event() gives one row for a name and instances() gives all of them, so each case states both.
// "Clip" finds nothing because the digits of "Clip-12.wav" are not at its end, and the base name
// is not taken again once ".wav" is gone.
TEST(SessionClipIndex, NameVariantsFindTheirRows) {
    const auto index = SessionClipIndex(sessionText({{"A",
                                                      {{"Dialog-3", 0, 100},
                                                       {"Take.WAV", 200, 300},
                                                       {"Door", 400, 500},
                                                       {"Door", 600, 700},
                                                       {"Bang-1", 800, 900},
                                                       {"Bang-2", 1000, 1100},
                                                       {"Clip-12.wav", 1200, 1300},
                                                       {"(fade in)", 1300, 1350}}}}));
    const struct {
        const char* name;
        std::optional<std::int64_t> eventStart;
        std::vector<std::int64_t> instanceStarts;
    } cases[] = {
        {"Dialog", 0, {0}},         // through the base-name key
        {"Dialog-3", 0, {0}},       //
        {"Take", 200, {200}},       //
        {"Take.WAV", 200, {200}},   //
        {"Take.wav", 200, {200}},   // the candidate without ".wav"
        {"Door", 600, {400, 600}},  // the exact key keeps the last row, both are instances
        {"Bang", 800, {800, 1000}}, // a derived key keeps the first row
        {"Clip-12", 1200, {1200}},  // "Clip-12.wav" keeps only its own key and "Clip-12"
        {"Clip", std::nullopt, {}}, //
        {"(fade in)", 1300, {1300}}, {"Nothing", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        auto e = index.event(c.name, "A");
        // Comparing optionals lets one check cover both a missing row and a wrong one.
        EXPECT_EQ(e ? std::optional(e->start) : std::nullopt, c.eventStart) << c.name;
        std::vector<std::int64_t> starts;
        for (const auto& i : index.instances(c.name, "A"))
            starts.push_back(i.start);
        EXPECT_EQ(starts, c.instanceStarts) << c.name;
    }
    // Lookups are bound to a track: "Door" exists on A, and asking an unknown track yields an
    // empty result.
    EXPECT_FALSE(index.event("Door", "B"));
    EXPECT_TRUE(index.instances("Door", "B").empty());
}

// With a second session given, the map is built from its clip names while rows still come from the
// first. "Foo" maps to itself although "Foo-1" comes earlier, because an exact name beats a
// derived one. "Bar" has no exact row and maps to "Bar-2".
TEST(SessionClipIndex, ClipNameMapComesFromTheNameSource) {
    const auto names = sessionText({{"Old", {{"Foo-1", 0, 10}, {"Foo", 20, 30}, {"Bar-2", 40, 50}}}});
    const auto index = SessionClipIndex(sessionText({{"A", {{"Bar-2", 100, 200}}}}), &names);
    EXPECT_EQ(index.clipNameMap().at("Foo"), "Foo");
    EXPECT_EQ(index.clipNameMap().at("Foo-1"), "Foo-1");
    EXPECT_EQ(index.clipNameMap().at("Bar"), "Bar-2");
    // "A" is a track of the report, not a clip of the name source.
    EXPECT_FALSE(index.clipNameMap().contains("A"));
    // "Bar" maps to the spelling of the name source and finds the row of the report.
    EXPECT_EQ(index.event("Bar", "A")->start, 100);

    // Without a name source the report supplies the map, and with no exact "Foo" the derived key
    // leads to "Foo-1".
    const auto firstThenExact = SessionClipIndex(sessionText({{"A", {{"Foo-1", 0, 10}}}}));
    EXPECT_EQ(firstThenExact.clipNameMap().at("Foo"), "Foo-1");
}

// "Music (Stereo)" has the alias "Music", which here is also a real track. Both orders are built,
// since an alias entered first could otherwise keep the real track out, and one entered last could
// overwrite it.
TEST(SessionClipIndex, TrackAliasesNeverHideARealTrack) {
    const auto stereoFirst =
        SessionClipIndex(sessionText({{"Music (Stereo)", {{"S", 0, 1}}}, {"Music", {{"M", 0, 1}}}}));
    const auto plainFirst =
        SessionClipIndex(sessionText({{"Music", {{"M", 0, 1}}}, {"Music (Stereo)", {{"S", 0, 1}}}}));
    for (const auto* index : {&stereoFirst, &plainFirst}) {
        EXPECT_EQ(index->events("Music").front().name, "M");
        EXPECT_EQ(index->events("Music (Stereo)").front().name, "S");
    }
    // With no real "Music" the alias does find the track. Only the fully stripped name serves as
    // alias, so the halfway form "Music (Mono)" is unknown.
    const auto onlyStereo = SessionClipIndex(sessionText({{"Music (Mono) (Stereo)", {{"S", 5, 9}}}}));
    EXPECT_EQ(onlyStereo.event("S", "Music")->start, 5);
    EXPECT_TRUE(onlyStereo.holdsTrack("Music"));
    EXPECT_TRUE(onlyStereo.holdsTrack("Music (Mono) (Stereo)"));
    EXPECT_FALSE(onlyStereo.holdsTrack("Music (Mono)"));
}

// A track without clips is still held. events() is empty for it and for an unknown track alike, so
// holdsTrack() is what tells them apart.
TEST(SessionClipIndex, EmptyReportAndEmptyTracks) {
    const SessionClipIndex empty(sessionText({}));
    EXPECT_FALSE(empty.holdsTrack("A"));
    EXPECT_TRUE(empty.events("A").empty());
    EXPECT_FALSE(empty.event("X", "A"));
    const SessionClipIndex bare(sessionText({{"A", {}}}));
    EXPECT_TRUE(bare.holdsTrack("A"));
    EXPECT_TRUE(bare.events("A").empty());
}

} // namespace
} // namespace kadro
