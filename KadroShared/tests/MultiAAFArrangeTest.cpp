/*
 * Checks the records that describe an arrangement of several AAF files, and the source value that
 * holds such an arrangement, a single AAF or a Pro Tools session. The same sample entry exists as
 * a C++ value and as JSON, so encoding is measured against text written by hand and not just
 * against the decoder. Later tests vary one field at a time to see what counts for equality,
 * hashing and decoding failures.
 */
#include "KadroShared/Models/MultiAAF/AnalysisSource.h"
#include "KadroShared/Testing/RecordChecks.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::expectDecodingFailure;
using LinkMode = MultiAAFArrangeEntry::LinkMode;

// This must stay field for field the same as the JSON sample below, so a change to one needs the
// same change in the other. The metadata is filled by position: 2,880,000 samples at 48000 make 60
// seconds, and the start sample lies one hour in.
MultiAAFArrangeEntry sampleEntry() {
    MultiAAFArrangeEntry entry;
    // The result is dereferenced unchecked, which holds as long as the literal is a valid UUID.
    entry.id = *Uuid::parse("6BA7B810-9DAD-11D1-80B4-00C04FD430C8");
    entry.path = "/Media/Reel 1.aaf";
    entry.name = "Reel 1.aaf";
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

// The hand-written JSON pins the key names. The way back then has to give an equal value, and
// equal values must have equal hashes.
TEST(MultiAAFArrangeEntry, CodedFormRoundTripsAndHashesAlike) {
    const auto entry = sampleEntry();
    EXPECT_EQ(encode(entry), sampleEntryJson());
    const auto back = decode<MultiAAFArrangeEntry>(encode(entry));
    EXPECT_EQ(back, entry);
    EXPECT_EQ(std::hash<MultiAAFArrangeEntry>{}(back), std::hash<MultiAAFArrangeEntry>{}(entry));

    auto stacked = sampleEntryJson();
    stacked["linkMode"] = "stack";
    EXPECT_EQ(decode<MultiAAFArrangeEntry>(stacked).linkMode, LinkMode::stack);
}

// Each check begins with a fresh sample, so it carries a single fault. For a fault inside the
// metadata the reported path includes the outer key, as in "metadata.sizeBytes".
TEST(MultiAAFArrangeEntry, EveryKeyIsRequiredAndRawValuesAreExact) {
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
    auto otherID = entry;
    // The id belongs to the value: two entries alike in all but their id are unequal.
    otherID.id = Uuid::random();
    EXPECT_NE(otherID, entry);
    EXPECT_NE(std::hash<MultiAAFArrangeEntry>{}(otherID), std::hash<MultiAAFArrangeEntry>{}(entry));
    auto moved = entry;
    moved.startSample += 1;
    EXPECT_NE(moved, entry);

    // 0.0 and -0.0 compare equal although their bits differ. A hash taken from the raw bits would
    // give equal entries different hashes and break lookups in unordered containers.
    auto zero = entry, negativeZero = entry;
    zero.metadata.frameRate = 0.0;
    negativeZero.metadata.frameRate = -0.0;
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(std::hash<MultiAAFArrangeEntry>{}(zero), std::hash<MultiAAFArrangeEntry>{}(negativeZero));
}

TEST(MultiAAFArrangement, CodedFormAndEquality) {
    const MultiAAFArrangement arrangement{{sampleEntry()}, MultiAAFImportMode::preserved, 25, 48000};
    const auto json = encode(arrangement);
    EXPECT_EQ(json["importMode"], "preserved");
    EXPECT_EQ(decode<MultiAAFArrangement>(json), arrangement);

    const auto empty = decode<MultiAAFArrangement>(
        Json::parse(R"({"entries": [], "importMode": "consolidated", "targetFrameRate": 25, "targetSampleRate": 48000})"));
    EXPECT_TRUE(empty.entries.empty());
    // An import mode outside the known ones is an error. It does not fall back to a default.
    expectDecodingFailure<MultiAAFArrangement>(
        Json::parse(R"({"entries": [], "importMode": "merged", "targetFrameRate": 25, "targetSampleRate": 48000})"),
        "importMode");
    expectDecodingFailure<MultiAAFArrangement>(
        Json::parse(R"({"entries": [], "importMode": "consolidated", "targetFrameRate": 25})"), "targetSampleRate");

    // The order of entries counts. The second entry gets an id of its own, because swapping two
    // identical entries would change nothing and the final check would fail.
    auto reordered = arrangement;
    reordered.entries.push_back(sampleEntry());
    reordered.entries.back().id = Uuid::random();
    auto swapped = reordered;
    std::swap(swapped.entries[0], swapped.entries[1]);
    EXPECT_NE(swapped, reordered);
}

// Two sources are equal when they are the same kind and their payloads are equal. The last row
// gives both sides the path "/s.ptx" but different kinds, so comparing paths alone would not pass.
TEST(AnalysisSource, SameCaseWithEqualPayloads) {
    const MultiAAFArrangement arrangement{{sampleEntry()}, MultiAAFImportMode::consolidated, 25, 48000};
    struct Case {
        AnalysisSource a, b;
        bool equal;
    };
    const std::vector<Case> cases{
        {AnalysisSource::aaf("/a.aaf"), AnalysisSource::aaf("/a.aaf"), true},
        {AnalysisSource::aaf("/a.aaf"), AnalysisSource::aaf("/b.aaf"), false},
        {AnalysisSource::multiAAF(arrangement), AnalysisSource::multiAAF(arrangement), true},
        {AnalysisSource::multiAAF(arrangement), AnalysisSource::multiAAF({}), false},
        {AnalysisSource::proToolsSession(ZedizoveSource::currentSession()),
         AnalysisSource::proToolsSession(ZedizoveSource::currentSession()), true},
        {AnalysisSource::proToolsSession(ZedizoveSource::sessionFile("/s.ptx")),
         AnalysisSource::proToolsSession(ZedizoveSource::sessionFile("/s.ptx")), true},
        {AnalysisSource::proToolsSession(ZedizoveSource::sessionFile("/s.ptx")),
         AnalysisSource::proToolsSession(ZedizoveSource::currentSession()), false},
        {AnalysisSource::aaf("/s.ptx"), AnalysisSource::proToolsSession(ZedizoveSource::sessionFile("/s.ptx")), false},
    };
    // The index in the message tells which row failed, as the rows have no names.
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].a == cases[i].b, cases[i].equal) << "case " << i;
}

} // namespace
} // namespace kadro
