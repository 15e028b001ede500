/*
 * Builds small AAF object trees in memory, runs the marker extractor over them and compares the
 * resulting records as JSON. markersOf() is the common path: tree to engine, engine to extractor,
 * then each marker to a JSON object. A field without a value has no key in that object, so several
 * tests check that a key is absent. Trees that need named extra properties go through
 * rootWithDictionary(), which adds a meta-dictionary to the plain root.
 */
#include "Morvane/Session/MarkerExtractor.h"
#include "Morvane/tests/DocumentObject.h"
#include "Morvane/tests/SessionEngineTestFile.h"
#include <gtest/gtest.h>

namespace morvane {
namespace {

using namespace testing;
using namespace testing::engine;

// An argument left out writes no property at all, which is how the tests tell a missing position
// from position 0.
TestObject commentMarker(std::optional<std::int64_t> position, const std::string& comment = "") {
    TestObject m(aafClass(0x08));
    if (position) m.integer(0x0601, *position);
    if (!comment.empty()) m.string(0x0602, comment);
    return m;
}

// An event slot (class byte 0x39) with an optional edit rate in 0x4901.
TestObject eventSlot(TestObject segment, std::optional<std::pair<int, int>> rate) {
    TestObject s(aafClass(0x39));
    if (rate) s.raw(0x4901, 0x82, rational(rate->first, rate->second));
    return std::move(s.strong(pid::mobSlotSegment, std::move(segment), "Segment"));
}

// A root whose meta-dictionary (0x0001) defines the given (local id, name) property definitions.
TestObject rootWithDictionary(TestObject mob, const std::vector<std::pair<std::uint16_t, std::string>>& definitions) {
    std::vector<TestObject> defs;
    // The list order is kept in the dictionary. It matters when one id is defined twice, because
    // the order then decides which name is used.
    for (const auto& [id, name] : definitions)
        defs.push_back(std::move(TestObject(aafClass(0x02)).string(0x0006, name).integer(0x000D, id, 2)));
    // The tree is built from the inside out: property definitions into one class definition, that
    // into the meta-dictionary, and that into the root.
    TestObject classDef(aafClass(0x01));
    classDef.collection(0x0009, defs, true, "Properties");
    TestObject meta(aafClass(0x26));
    meta.collection(0x0003, {classDef}, true, "ClassDefinitions");
    TestObject root = fileRoot({mob});
    root.strong(0x0001, meta, "MetaDictionary");
    return root;
}

// The default start of 90000 frames at 25 per second is 3600 seconds, so position 0 reads
// 01:00:00:00.
std::vector<Json> markersOf(const TestObject& root, std::int64_t start = 90000, std::int64_t fps = 25) {
    const auto engine = engineFor(root);
    std::vector<Json> objects;
    for (const auto& marker : MarkerExtractor::extractMarkers(engine.aaf(), engine.timeline(), start,
                                                              {fps, static_cast<double>(fps), false}))
        objects.push_back(documentObject(marker));
    return objects;
}

TEST(MarkersTest, NoTimelineGivesNothing) {
    EXPECT_TRUE(markersOf(fileRoot({})).empty());
}

TEST(MarkersTest, EventSlotRatesAndConversion) {
    struct Case {
        std::optional<std::pair<int, int>> rate;
        std::int64_t position;
        std::string timecode;
    };
    // Frame 90000 + 250 = 90250 is 3610 seconds at 25 per second, hence 01:00:10:00. At 48000
    // units per second, 96000 is 2 seconds, or 50 frames. In the last row a conversion would turn
    // 250 into about 249.95 frames, so the tolerance keeps the exact position.
    const Case cases[] = {
        {std::pair{25, 1}, 250, "01:00:10:00"},
        {std::nullopt, 250, "01:00:10:00"},          // no rate: the timecode rate
        {std::pair{48000, 1}, 96000, "01:00:02:00"}, // converted: 50 frames after the start
        {std::pair{5001, 200}, 250, "01:00:10:00"},  // 25.005 is within 0.01: not converted
    };
    for (const auto& c : cases) {
        const auto root = fileRoot({composition({eventSlot(sequence({commentMarker(0), commentMarker(c.position, "Hi")}, std::nullopt), c.rate)})});
        const auto got = markersOf(root);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0], (Json{{"type", "CommentMarker"}, {"position", 0}, {"timecode", "01:00:00:00"}}));
        // The position stays in the slot's own units even when the timecode was converted: 96000
        // is still reported as 96000.
        EXPECT_EQ(got[1], (Json{{"type", "CommentMarker"}, {"position", c.position}, {"timecode", c.timecode}, {"comment", "Hi"}}));
    }
}

TEST(MarkersTest, SegmentsWithoutComponents) {
    // A single marker as an event slot's segment is one record; on a timeline slot, a source clip gives none.
    const auto root = fileRoot({composition({eventSlot(commentMarker(5), std::pair{25, 1}),
                                             slot(sourceClip(std::nullopt)),
                                             slot(sequence({sourceClip(std::nullopt), sourceClip(std::nullopt)}))})});
    const auto got = markersOf(root, 0);
    ASSERT_EQ(got.size(), 1u);
    // The start is 0 and the slot rate equals the timecode rate, so position 5 is frame 5.
    EXPECT_EQ(got[0].at("timecode"), "00:00:00:05");
}

TEST(MarkersTest, MarkersInOrdinarySequencesAndKinds) {
    const auto root = fileRoot({composition({slot(sequence({sourceClip(std::nullopt), TestObject(aafClass(0x06)).integer(0x0601, 1),
                                                            TestObject(aafClass(0x41))}),
                                                  25, 1)})});
    const auto got = markersOf(root, 0);
    // The source clip in the same sequence is passed over, and the two markers are found although
    // this is not an event slot.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].at("type"), "Event");
    // This object has no 0x0601 property, so the record has neither position nor timecode.
    EXPECT_EQ(got[1], (Json{{"type", "DescriptiveMarker"}}));
}

TEST(MarkersTest, ExtraPropertiesNamedByTheDictionary) {
    Bytes comment = utf16("Hi");
    // Two more UTF-16 characters follow the comment's terminator. The expected value is still
    // "Hi", so decoding must stop at the terminator and not run to the end of the bytes.
    comment.insert(comment.end(), {'x', 0, 'y', 0});
    TestObject marker = commentMarker(0);
    marker.raw(0x0602, 0x82, comment)
        .raw(0xFFD5, 0x82, {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00})
        .string(0xFFD4, "note")
        .raw(0xFFD6, 0x82, utf16("Red"))
        .integer(pid::componentLength, 1)
        .raw(0xFFD7, 0x82, {0xFF, 0xFF, 0, 0}); // 4 bytes: decoded as text
    const auto root = rootWithDictionary(composition({eventSlot(sequence({marker}, std::nullopt), std::pair{25, 1})}),
                                         // The name walk takes the last listed definition first.
                                         {{0xFFD5, "CommentMarkerColor"},
                                          {0xFFD6, "SecondName"},
                                          {0xFFD6, "CommentMarkerUser"},
                                          {0xFFD7, "CommentMarkerColor"}});
    // Both 0xFFD5 and 0xFFD7 carry the name CommentMarkerColor. Six bytes read as a colour, but
    // the four bytes FF FF 00 00 read as one UTF-16 unit and a terminator, which gives U+FFFF.
    const auto got = markersOf(root, 0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].at("comment"), "Hi");
    // The dictionary has no definition for 0xFFD4, so the key is made from the id in lower-case
    // hex.
    EXPECT_EQ(got[0].at("pid_0xffd4"), "note");
    EXPECT_EQ(got[0].at("CommentMarkerUser"), "Red");
    EXPECT_FALSE(got[0].contains("SecondName"));
    // The later colour property replaces the earlier under the same name.
    EXPECT_EQ(got[0].at("CommentMarkerColor"), "\uFFFF");
    // The component length set on the marker is a standard property, not an extra one, so it must
    // not turn up under a key made from its id.
    EXPECT_FALSE(got[0].contains("pid_0x0202"));

    // The id-to-name map is checked by itself too, so a wrong name can be traced to the dictionary
    // walk or to the marker code.
    const auto names = MarkerExtractor::propertyNames(engineFor(root).aaf());
    EXPECT_EQ(names.at(0xFFD6), "CommentMarkerUser");
}

TEST(MarkersTest, ColourText) {
    TestObject marker = commentMarker(std::nullopt);
    // Three 16-bit numbers, low byte first: FF FF is 65535, 00 80 is 32768 and 01 00 is 1.
    marker.raw(0xFFD5, 0x82, {0xFF, 0xFF, 0x00, 0x80, 0x01, 0x00});
    const auto root = rootWithDictionary(composition({eventSlot(marker, std::pair{25, 1})}), {{0xFFD5, "CommentMarkerColor"}});
    const auto got = markersOf(root);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (Json{{"type", "CommentMarker"}, {"CommentMarkerColor", "{'red': 65535, 'green': 32768, 'blue': 1}"}}));
}

TEST(MarkersTest, ExtremePositionsKeepThePositionWithoutTimecode) {
    // At an edit rate of 1/1000 one unit lasts 1000 seconds, or 25000 frames at 25 per second. The
    // largest 64-bit position times that cannot fit, so the timecode has to be dropped while the
    // position is kept.
    const auto root = fileRoot({composition({eventSlot(commentMarker(INT64_MAX), std::pair{1, 1000})})});
    const auto got = markersOf(root, 0, 25);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].at("position"), INT64_MAX);
    EXPECT_FALSE(got[0].contains("timecode"));
}

} // namespace
} // namespace morvane
