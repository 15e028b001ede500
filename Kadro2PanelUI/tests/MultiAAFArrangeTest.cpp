/*
 * Pins down the JSON form, equality, hashing and derived figures of the multi-AAF arrangement
 * types. sampleEntry and sampleEntryJson are two hand-written forms of one entry, so a change to
 * one needs the same change in the other. The entry coding tests break a fresh copy of that JSON
 * in one place and name the key expected to fail. The rate and overlap tests build on timed, which
 * gives sampleEntry a new id and other rates and spans.
 */
#include "Kadro2PanelUI/Core/MultiAAF/AnalysisSource.h"
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArrangement.h"

#include "KadroShared/Testing/RecordChecks.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::expectDecodingFailure;
using LinkMode = MultiAAFArrangeEntry::LinkMode;

MultiAAFArrangeEntry sampleEntry() {
    MultiAAFArrangeEntry entry;
    entry.id = *Uuid::parse("6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    entry.path = "/Media/Reel 1.aaf";
    entry.name = "Reel 1.aaf";
    // Filled by position, so the order must follow the struct. 2,880,000 samples at 48,000 Hz is
    // 60 seconds; the start below, 172,800,000, is one hour at the same rate.
    entry.metadata = {2'880'000, 48000, 23.976, 12, 340, 1'048'576, "01:00:00:00"};
    entry.startSample = 172'800'000;
    entry.linkMode = LinkMode::chain;
    return entry;
}

Json sampleEntryJson() {
    return Json::parse(R"({"id": "6BA7B810-9DAD-11D1-80B4-00C04FD430C8", "path": "/Media/Reel 1.aaf",
      "name": "Reel 1.aaf", "startSample": 172800000, "linkMode": "chain",
      "metadata": {"durationSamples": 2880000, "sampleRate": 48000, "frameRate": 23.976, "trackCount": 12,
                   "clipCount": 340, "sizeBytes": 1048576, "startTimecode": "01:00:00:00"}})");
}

TEST(MultiAAFArrangeEntry, CodedFormRoundTripsAndHashesAlike) {
    const auto entry = sampleEntry();
    // Compared with JSON written by hand, since a round trip alone would still pass if encoding
    // and decoding both changed a key's name.
    EXPECT_EQ(encode(entry), sampleEntryJson());
    const auto back = decode<MultiAAFArrangeEntry>(encode(entry));
    EXPECT_EQ(back, entry);
    EXPECT_EQ(std::hash<MultiAAFArrangeEntry>{}(back), std::hash<MultiAAFArrangeEntry>{}(entry));

    auto stacked = sampleEntryJson();
    stacked["linkMode"] = "stack";
    EXPECT_EQ(decode<MultiAAFArrangeEntry>(stacked).linkMode, LinkMode::stack);
}

TEST(MultiAAFArrangeEntry, EveryKeyIsRequiredAndRawValuesAreExact) {
    // A new copy per case keeps it to one fault, so an earlier erasure can't be what fails. A
    // nested key is given as a dotted path.
    auto withoutSize = sampleEntryJson();
    withoutSize["metadata"].erase("sizeBytes");
    expectDecodingFailure<MultiAAFArrangeEntry>(withoutSize, "metadata.sizeBytes");
    auto withoutLink = sampleEntryJson();
    withoutLink.erase("linkMode");
    expectDecodingFailure<MultiAAFArrangeEntry>(withoutLink, "linkMode");
    auto capitalised = sampleEntryJson();
    capitalised["linkMode"] = "Chain";
    expectDecodingFailure<MultiAAFArrangeEntry>(capitalised, "linkMode");
    auto badID = sampleEntryJson();
    badID["id"] = "not-a-uuid";
    expectDecodingFailure<MultiAAFArrangeEntry>(badID, "id");
    auto textRate = sampleEntryJson();
    textRate["metadata"]["sampleRate"] = "48000";
    expectDecodingFailure<MultiAAFArrangeEntry>(textRate, "metadata.sampleRate");
}

TEST(MultiAAFArrangeEntry, EqualityIsByValueNotIdentity) {
    const auto entry = sampleEntry();
    // The id counts as part of the value: the same file under another id is a different entry, in
    // equality and hash alike.
    auto otherID = entry;
    otherID.id = Uuid::random();
    EXPECT_NE(otherID, entry);
    EXPECT_NE(std::hash<MultiAAFArrangeEntry>{}(otherID), std::hash<MultiAAFArrangeEntry>{}(entry));
    auto moved = entry;
    moved.startSample += 1;
    EXPECT_NE(moved, entry);

    // 0.0 and -0.0 compare equal but differ in their sign bit, so a hash over the raw bytes would
    // give equal entries different hashes.
    auto zero = entry, negativeZero = entry;
    zero.metadata.frameRate = 0.0;
    negativeZero.metadata.frameRate = -0.0;
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(std::hash<MultiAAFArrangeEntry>{}(zero), std::hash<MultiAAFArrangeEntry>{}(negativeZero));
}

TEST(MultiAAFArrangePlan, CodedFormAndEquality) {
    const MultiAAFArrangePlan plan{{sampleEntry()}, MultiAAFImportMode::preserved, 25, 48000};
    const auto json = encode(plan);
    EXPECT_EQ(json["importMode"], "preserved");
    EXPECT_EQ(decode<MultiAAFArrangePlan>(json), plan);

    const auto empty = decode<MultiAAFArrangePlan>(
        Json::parse(R"({"entries": [], "importMode": "consolidated", "targetFrameRate": 25, "targetSampleRate": 48000})"));
    EXPECT_TRUE(empty.entries.empty());
    expectDecodingFailure<MultiAAFArrangePlan>(
        Json::parse(R"({"entries": [], "importMode": "merged", "targetFrameRate": 25, "targetSampleRate": 48000})"),
        "importMode");
    expectDecodingFailure<MultiAAFArrangePlan>(
        Json::parse(R"({"entries": [], "importMode": "consolidated", "targetFrameRate": 25})"), "targetSampleRate");

    // The second entry needs its own id: with two identical entries the swap would change nothing
    // and prove nothing about order.
    auto reordered = plan;
    reordered.entries.push_back(sampleEntry());
    reordered.entries.back().id = Uuid::random();
    auto swapped = reordered;
    std::swap(swapped.entries[0], swapped.entries[1]);
    EXPECT_NE(swapped, reordered);
}

TEST(MultiAAFArrangement, OptionalKeysAreLeftOutAndTheRestRequired) {
    MultiAAFArrangement arrangement;
    arrangement.entries = {sampleEntry()};
    // The unset frame rate and timecode leave no key at all, not even a null, while the default
    // import mode and snap flag are still written.
    EXPECT_EQ(encode(arrangement), Json::parse(R"({"entries": [)" + sampleEntryJson().dump() +
                                               R"(], "importMode": "preserved", "snapToMinute": false})"));
    arrangement.normalizationTargetFrameRate = 23.976;
    arrangement.sessionStartTimecode = "01:00:00:00";
    arrangement.snapToMinute = true;
    EXPECT_EQ(decode<MultiAAFArrangement>(encode(arrangement)), arrangement);

    auto withoutSnap = encode(arrangement);
    withoutSnap.erase("snapToMinute");
    expectDecodingFailure<MultiAAFArrangement>(withoutSnap, "snapToMinute");
}

// Entries at `rate` Hz with the given frame rate, start and length in seconds, and link mode.
MultiAAFArrangeEntry timed(double frameRate, std::int64_t rate, double startSeconds, double lengthSeconds,
                           LinkMode mode = LinkMode::chain) {
    auto entry = sampleEntry();
    // Overlaps are keyed by id, so entries sharing the sample's id would collapse into one map
    // key.
    entry.id = Uuid::random();
    entry.metadata.frameRate = frameRate;
    entry.metadata.sampleRate = rate;
    // Seconds become samples at the entry's own rate, with any fraction cut off: 5 seconds is
    // 480,000 at 96,000 Hz but 240,000 at 48,000 Hz.
    entry.startSample = std::int64_t(startSeconds * double(rate));
    entry.metadata.durationSamples = std::int64_t(lengthSeconds * double(rate));
    entry.linkMode = mode;
    return entry;
}

TEST(MultiAAFArrangement, DerivedRatesTakeTheMostFrequentFirstMet) {
    // With no entries there is no frame rate to suggest, yet the sample rate still falls back to
    // 48,000.
    EXPECT_EQ(MultiAAFArrangement{}.suggestedNormalizationFrameRate(), std::nullopt);
    EXPECT_EQ(MultiAAFArrangement{}.mergeTargetSampleRate(), 48000);
    EXPECT_TRUE(MultiAAFArrangement{}.overlapsByEntryID().empty());

    MultiAAFArrangement a;
    // 24 and 96,000 occur twice and win over the first entry's rates, while the distinct lists
    // keep the order of first appearance: 25 before 24.
    a.entries = {timed(25, 48000, 0, 1), timed(24, 96000, 0, 1), timed(24, 96000, 0, 1)};
    EXPECT_EQ(a.suggestedNormalizationFrameRate(), 24);
    EXPECT_EQ(a.mergeTargetSampleRate(), 96000);
    EXPECT_EQ(a.distinctFrameRates(), (std::vector<double>{25, 24}));
    EXPECT_EQ(a.distinctSampleRates(), (std::vector<std::int64_t>{48000, 96000}));
    a.entries.pop_back();
    EXPECT_EQ(a.suggestedNormalizationFrameRate(), 25); // a tie goes to the first met
    EXPECT_EQ(a.mergeTargetSampleRate(), 48000);
}

TEST(MultiAAFArrangement, OverlapsNameTheFirstEntryOutsideTheStackGroup) {
    MultiAAFArrangement a;
    // Spans in seconds are 0-10, 5-15 and 8-12, and the map gives one-based list positions. Raw
    // samples can't be compared: the second starts at sample 480,000 of its rate, the very number
    // at which the first ends in its own, so that overlap would be missed. The third meets both
    // others and names entry 1, the earlier in the list.
    a.entries = {timed(25, 48000, 0, 10), timed(25, 96000, 5, 10), timed(25, 44100, 8, 4)};
    const auto& e = a.entries;
    EXPECT_EQ(a.overlapsByEntryID(), (std::map<Uuid, std::int64_t>{{e[0].id, 2}, {e[1].id, 1}, {e[2].id, 1}}));

    // 480,000 at 48,000 Hz and 960,000 at 96,000 Hz are both 10 seconds, and a span's end is
    // exclusive.
    a.entries = {timed(25, 48000, 0, 10), timed(25, 96000, 10, 5)}; // touching spans
    EXPECT_TRUE(a.overlapsByEntryID().empty());

    // The stacked second entry forms a group with the first, so their shared 0-10 isn't reported.
    // Its tail meets the third at 15-20, hence 2 and 3 name each other.
    a.entries = {timed(25, 48000, 0, 10), timed(25, 48000, 0, 20, LinkMode::stack), timed(25, 48000, 15, 5)};
    EXPECT_EQ(a.overlapsByEntryID(), (std::map<Uuid, std::int64_t>{{a.entries[1].id, 3}, {a.entries[2].id, 2}}));
}

TEST(AnalysisSource, SameCaseWithEqualPayloads) {
    const MultiAAFArrangePlan plan{{sampleEntry()}, MultiAAFImportMode::consolidated, 25, 48000};
    struct Case {
        AnalysisSource a, b;
        bool equal;
    };
    // Payload and case both count: the last pair holds the same path as an AAF and as a session
    // file, and is unequal.
    const std::vector<Case> cases{
        {AnalysisSource::aaf("/a.aaf"), AnalysisSource::aaf("/a.aaf"), true},
        {AnalysisSource::aaf("/a.aaf"), AnalysisSource::aaf("/b.aaf"), false},
        {AnalysisSource::multiAAF(plan), AnalysisSource::multiAAF(plan), true},
        {AnalysisSource::multiAAF(plan), AnalysisSource::multiAAF({}), false},
        {AnalysisSource::proToolsSession(ZedizoveSource::currentSession()),
         AnalysisSource::proToolsSession(ZedizoveSource::currentSession()), true},
        {AnalysisSource::proToolsSession(ZedizoveSource::sessionFile("/s.ptx")),
         AnalysisSource::proToolsSession(ZedizoveSource::sessionFile("/s.ptx")), true},
        {AnalysisSource::proToolsSession(ZedizoveSource::sessionFile("/s.ptx")),
         AnalysisSource::proToolsSession(ZedizoveSource::currentSession()), false},
        {AnalysisSource::aaf("/s.ptx"), AnalysisSource::proToolsSession(ZedizoveSource::sessionFile("/s.ptx")), false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].a == cases[i].b, cases[i].equal) << "case " << i;
}

} // namespace
} // namespace kadro
