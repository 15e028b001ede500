/*
 * Feeds handmade property streams and small compound files to the object model and checks what
 * comes back, from the raw property table through typed values to child objects and facts about
 * the whole file. A TestObject collects properties and child storages; openObject yields it as a
 * parsed object, while aafFile makes a complete file for tests that need the root, the store or
 * the header. Where the choice or order of children matters, each child has a name in property
 * 0x0001 and names collects them. Unreadable values and absent children give an empty result,
 * whereas a damaged child object or collection index throws AAFParseError.
 */
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/MorvaneFixtures/ObjectModelTestTree.h"
#include "Morvane/ObjectModel/AAFFile.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/ObjectModel/PropertyTable.h"
#include <gtest/gtest.h>
#include <memory_resource>

using namespace morvane;
using namespace morvane::testing;

namespace {

// A "properties" stream with the given (pid, form, value) records.
Bytes stream(const std::vector<std::tuple<std::uint16_t, std::uint16_t, Bytes>>& records) {
    TestObject object;
    for (const auto& [pid, form, value] : records) object.raw(pid, form, value);
    return object.propertiesStream();
}

// A child without a readable name shows up as a question mark, so it still counts in the list and
// makes the comparison fail.
std::vector<std::string> names(const std::vector<AAFObject>& objects) {
    std::vector<std::string> out;
    for (const auto& o : objects) out.push_back(o.string(0x0001).value_or("?"));
    return out;
}

TestObject named(const std::string& name) { return std::move(TestObject().string(0x0001, name)); }

} // namespace

// Tables read alike whether their values are copied or read in place; in place, they are the stream's own bytes.
TEST(ObjectModelTest, propertyTableParsing) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "copied");
        // Declared ahead of the tables that draw on it, so it is destroyed after them.
        std::pmr::monotonic_buffer_resource memory;
        // In place, the table points into the bytes passed in, so they must live as long as the
        // table is read. The temporaries passed below do not, which works because those calls are
        // expected to give no table.
        const auto parse = [&memory, inPlace](const Bytes& bytes) {
            return inPlace ? PropertyTable::parseInPlace(bytes, memory) : PropertyTable::parse(bytes, memory);
        };
        // The header takes four bytes: the byte-order mark, one further byte and a 16-bit entry
        // count. Three bytes do not fill it.
        EXPECT_FALSE(parse({0x4C, 0x00, 0x01}));
        EXPECT_FALSE(parse({0x42, 0x00, 0x00, 0x00})) << "big-endian tables are not read";
        // The count is 2 and an entry takes six bytes, so 12 would have to follow the header;
        // there are six.
        EXPECT_FALSE(parse({0x4C, 0x00, 0x02, 0x00, 1, 0, 2, 0, 0, 0})) << "entries must fit";

        // The second value runs past the end: the first record stays.
        Bytes bytes = stream({{0x10, 0x82, {1, 2}}, {0x11, 0x82, {3, 4}}});
        bytes.pop_back();
        const auto table = parse(bytes);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->pids(), std::vector<std::uint16_t>{0x10});
        EXPECT_EQ(table->bytes(0x10), (Bytes{1, 2}));
        // The blob is the stream as given, the cut value included. Its address equals that of the
        // input only when read in place.
        EXPECT_EQ(Bytes(table->blob().begin(), table->blob().end()), bytes);
        EXPECT_EQ(table->blob().data() == bytes.data(), inPlace);

        // The last record of a pid wins for every look-up.
        const Bytes twiceBytes = stream({{0x20, 0x82, {1}}, {0x21, 0x82, {}}, {0x20, 0x22, {9, 9}}});
        const auto twice = parse(twiceBytes); // in place, the table reads these bytes
        ASSERT_TRUE(twice);
        EXPECT_EQ(twice->bytes(0x20), (Bytes{9, 9}));
        EXPECT_EQ(twice->format(0x20), 0x22);
        // The list of pids still shows each record as stored, so the overridden 0x20 appears twice
        // even though look-ups see one.
        EXPECT_EQ(twice->pids(), (std::vector<std::uint16_t>{0x20, 0x21, 0x20}));
        // The reader covers just the winning value: two bytes, not the three stored under 0x20
        // altogether.
        auto reader = twice->reader(0x20);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->remaining(), 2u);
        EXPECT_EQ(reader->readBytes(2), (Bytes{9, 9}));
        EXPECT_FALSE(twice->bytes(0x99));
        EXPECT_FALSE(twice->reader(0x99));
    }
}

TEST(ObjectModelTest, valueAccessors) {
    struct IntegerCase {
        Bytes value;
        std::optional<std::int64_t> expected;
    };
    // The length decides the reading. One and two bytes are unsigned (FF gives 255), four and
    // eight are signed. A length in between uses the next smaller width and ignores the rest:
    // three bytes read as two (01 02 gives 0x0201), five as four, nine as eight. No bytes at all
    // give no value.
    const IntegerCase integers[] = {
        {{}, std::nullopt},
        {{0xFF}, 255},
        {{0xFF, 0xFF}, 65535},
        {{0x01, 0x02, 0x03}, 0x0201},
        {{0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {{0xFE, 0xFF, 0xFF, 0xFF, 0x7F}, -2},
        {{1, 0, 0, 0, 0, 0, 0, 0x80}, INT64_MIN + 1},
        {{2, 0, 0, 0, 0, 0, 0, 0, 0xAA}, 2},
    };
    for (const auto& c : integers) {
        const auto object = openObject(TestObject().raw(0x30, 0x82, c.value));
        EXPECT_EQ(object.integer(0x30), c.expected) << c.value.size() << " bytes";
    }

    // In a weak reference the fifth byte states the key size and the key follows. 0x61 is complete
    // but has the wrong stored form, 0x62 states an 8-byte key, and 0x63 states 16 bytes but holds
    // three. Among the rest, 0x41 is a rational one byte short, and 0x53 is the unit 0xD800
    // without its second half.
    const auto object = openObject(TestObject()
                                       .raw(0x40, 0x82, Bytes{0x19, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})
                                       .raw(0x41, 0x82, Bytes{0x19, 0, 0, 0, 0, 0, 0})
                                       .raw(0x42, 0x82, Bytes{5, 0, 0, 0, 0, 0, 0, 0})
                                       .string(0x50, "Dialogue")
                                       .raw(0x51, 0x82, utf16("NoTerminator", false))
                                       .raw(0x52, 0x82, Bytes{0x41})
                                       .raw(0x53, 0x82, Bytes{0x00, 0xD8, 0, 0})
                                       .raw(0x54, 0x82, Bytes{0, 0})
                                       .weakRef(0x60, AUID(7, 9))
                                       .raw(0x61, 0x82, Bytes{0, 0, 1, 0, 16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
                                       .raw(0x62, 0x02, Bytes{0, 0, 1, 0, 8, 1, 2, 3, 4, 5, 6, 7, 8})
                                       .raw(0x63, 0x02, Bytes{0, 0, 1, 0, 16, 1, 2, 3}));
    // Both halves are signed 32-bit numbers, and the sign stays where it was stored: 25/-1 does
    // not become -25/1.
    EXPECT_EQ(object.rational(0x40), (AAFObject::Rational{25, -1}));
    EXPECT_FALSE(object.rational(0x41));
    EXPECT_EQ(object.rational(0x42), (AAFObject::Rational{5, 0})) << "a zero denominator is returned as it is";
    EXPECT_EQ(object.string(0x50), "Dialogue");
    // A text without terminator runs to the end of its value.
    EXPECT_EQ(object.string(0x51), "NoTerminator");
    EXPECT_FALSE(object.string(0x52)) << "a lone byte does not decode";
    EXPECT_FALSE(object.string(0x53)) << "a lone surrogate does not decode";
    // A terminator on its own is an empty text, which differs from the missing property 0x99
    // below.
    EXPECT_EQ(object.string(0x54), "");
    EXPECT_FALSE(object.string(0x99));
    EXPECT_EQ(object.weakRefAUID(0x60), AUID(7, 9));
    EXPECT_FALSE(object.weakRefAUID(0x61)) << "only stored form 0x02 is a weak reference";
    EXPECT_FALSE(object.weakRefAUID(0x62)) << "keys are 16 bytes";
    EXPECT_FALSE(object.weakRefAUID(0x63)) << "the key must be complete";
}

TEST(ObjectModelTest, objectsAndMissingProperties) {
    // A storage with a big-endian "properties" stream is a damaged object, and refuses the file; a
    // storage without "properties" is no object.
    TestNode bigEndian{"Odd-4803", true, aafClass(0x0F), {}, {streamNode("properties", {0x42, 0, 0, 0})}};
    TestNode bare{"Bare-4804", true, {}, {}, {}};
    // A header with a count of 0 is a valid table, so this storage is an object, only one without
    // properties.
    TestNode empty{"Empty-4805", true, aafClass(0x0F), {}, {streamNode("properties", {0x4C, 0, 0, 0})}};
    // The root has no property for any of the three; they are reached by the pid at the end of
    // their storage names.
    const auto file = aafFile(TestObject().extra(bigEndian).extra(bare).extra(empty));
    EXPECT_THROW(file.root().strongRefChild(0x4803), AAFParseError);
    EXPECT_FALSE(file.root().strongRefChild(0x4804));
    const auto odd = file.root().strongRefChild(0x4805);
    ASSERT_TRUE(odd);
    EXPECT_TRUE(odd->properties().records().empty());
    EXPECT_EQ(odd->classID(), aafClass(0x0F));
    // Cached: the same answer twice.
    EXPECT_EQ(file.store()->object(odd->dirIndex())->dirIndex(), odd->dirIndex());
    // An index outside the directory, on either side, gives no object instead of an error.
    EXPECT_FALSE(file.store()->object(-1));
    EXPECT_FALSE(file.store()->object(100000));
}

TEST(ObjectModelTest, strongReferenceFallsBackToThePidSuffix) {
    // 0x4803 refers to a storage that does not exist. 0x0002 names an existing one, but its stored
    // form is not that of a strong reference, so the text is not used. Both are then found by the
    // pid ending the storage name, written in hex without leading zeros: -2 for 0x0002. 0x1234
    // resolves directly.
    const auto root = openObject(TestObject()
                                     .raw(0x4803, 0x22, utf16("Missing-4803"))
                                     .extra(named("first").node("Segment-4803"))
                                     .extra(named("second").node("Other-4803"))
                                     .raw(0x0002, 0x02, utf16("Header-2"))
                                     .extra(named("header").node("Header-2"))
                                     .strong(0x1234, named("direct"), "Named"));
    EXPECT_EQ(root.strongRefChild(0x4803)->string(1), "first") << "first storage ending in -4803";
    EXPECT_EQ(root.strongRefChild(0x0002)->string(1), "header") << "form 0x02 goes to the fallback";
    EXPECT_EQ(root.strongRefChild(0x1234)->string(1), "direct");
    EXPECT_FALSE(root.strongRefChild(0x4444));
    // The references found are kept: a second look-up gives the same children.
    EXPECT_EQ(root.strongRefChild(0x4803)->string(1), "first");
    EXPECT_EQ(root.strongRefChild(0x1234)->string(1), "direct");
}

TEST(ObjectModelTest, collectionsReadTheirIndex) {
    const auto root = openObject(TestObject()
                                     .collection(0x4403, {named("a"), named("b"), named("c")})
                                     .collection(0x1901, {named("x"), named("y")}, true));
    for (int pass = 0; pass < 2; ++pass) { // the second from the kept references
        EXPECT_EQ(names(root.refChildren(0x4403)), (std::vector<std::string>{"a", "b", "c"})) << pass;
        EXPECT_EQ(names(root.refChildren(0x1901)), (std::vector<std::string>{"x", "y"})) << pass;
        // A pid with neither a property nor a matching storage gives an empty list, not an error.
        EXPECT_TRUE(root.refChildren(0x7777).empty()) << pass;
    }
}

// A walk over the children visits what refChildren gives, in order, and counts as many visits.
TEST(ObjectModelTest, childWalkAgreesWithTheChildList) {
    const auto file = aafFile(TestObject()
                                  .collection(0x4403, {named("a"), named("b"), named("c")})
                                  .raw(0x14, 0x32, utf16("Q-14"))
                                  .extra(named("fallback").node("Q-14{0}"))
                                  .extra(named("late").node("Other-14{1}")));
    // One pid with an index, one whose property names no existing index, and one without any
    // children.
    for (const std::uint16_t pid : {0x4403, 0x14, 0x7777}) {
        SCOPED_TRACE(pid);
        const auto& store = *file.store();
        // The counter belongs to the store and runs on from one pid to the next, so costs are
        // taken as differences from this value.
        const auto before = store.visits();
        const auto listed = names(file.root().refChildren(pid));
        const auto listVisits = store.visits() - before;
        std::vector<std::string> walked;
        file.root().forEachRefChild(pid, [&walked](const AAFObject& child) { walked.push_back(child.string(0x0001).value_or("?")); });
        EXPECT_EQ(walked, listed);
        // Taking off the starting value and the list's share leaves the visits of the walk. If the
        // list raised the counter from 10 to 13 and the walk to 16, then 16 - 10 - 3 = 3, as many
        // as the list made.
        EXPECT_EQ(store.visits() - before - listVisits, listVisits);
    }
    // Without an index, the storages with -14 ahead of the brace are taken whatever the text
    // before it, so Other-14{1} is included as well. The order follows the key in braces.
    EXPECT_EQ(names(file.root().refChildren(0x14)), (std::vector<std::string>{"fallback", "late"}));
}

TEST(ObjectModelTest, collectionNamesPastASCIIOrLongerThanAnyChildName) {
    // Twenty three-byte characters: the index's name is 29 units, 69 bytes of UTF-8.
    std::string wide;
    // The suffix -13 and the word index with its space add nine ASCII characters: 20 + 9 = 29
    // UTF-16 units, but 60 + 9 = 69 bytes. Code that takes one count for the other would cut the
    // name short or miss it.
    for (int i = 0; i < 20; ++i) wide += "\xE3\x81\x82";
    // A name no child storage can carry finds no index; the named fallback answers.
    const auto root = openObject(TestObject()
                                     .collection(0x13, {named("a"), named("b")}, false, wide)
                                     .raw(0x14, 0x32, utf16(std::string(120, 'L')))
                                     .extra(named("fallback").node("Q-14{0}")));
    EXPECT_EQ(names(root.refChildren(0x13)), (std::vector<std::string>{"a", "b"}));
    // A compound file allows 31 UTF-16 units for a name. The 29 above fit; a name built on 120
    // letters cannot.
    EXPECT_EQ(names(root.refChildren(0x14)), (std::vector<std::string>{"fallback"}));
}

// Elements are found in one walk over a few children, or by name among many: both read alike.
TEST(ObjectModelTest, collectionIndexEdgeCases) {
    // Vector index listing keys 1, 2, 3 where {2} is no object: a damaged collection.
    Bytes index = le(3, 4);
    // Two 32-bit words, both 0 here, stand between the count and the keys, so the keys start at
    // byte 12 and the index is 24 bytes long.
    for (std::uint32_t k : {0u, 0u, 1u, 2u, 3u}) {
        const auto b = le(k, 4);
        index.insert(index.end(), b.begin(), b.end());
    }
    // Set index with 16-byte identifications and element key 0x1A.
    Bytes setIndex = le(1, 4);
    // This header is longer than that of a vector: 4 + 4 + 4 + 3 = 15 bytes, the last of them
    // giving the identification size. An entry then takes 4 + 4 + 16 = 24 bytes, so its length
    // depends on the header.
    for (const auto& part : {le(0, 4), le(0, 4), Bytes{0x01, 0x44, 16}, le(0x1A, 4), le(1, 4), Bytes(16, 0xEE)})
        setIndex.insert(setIndex.end(), part.begin(), part.end());
    for (const std::size_t fillers : {0, 200}) {
        SCOPED_TRACE(fillers);
        auto object = std::move(TestObject()
                                    .raw(0x10, 0x32, utf16("V-10"))
                                    .extra(streamNode("V-10 index", index))
                                    .extra(named("one").node("V-10{1}"))
                                    .extra(named("three").node("V-10{3}"))
                                    .extra(named("zero-led").node("V-10{02}"))
                                    .extra(streamNode("V-10{2}", {1}))
                                    .raw(0x11, 0x3A, utf16("S-11"))
                                    .extra(streamNode("S-11 index", setIndex))
                                    .extra(named("upper").node("S-11{1A}"))
                                    .extra(named("lower").node("S-11{1a}"))
                                    // A 12-byte index claiming 3 elements holds none: damaged too.
                                    .raw(0x12, 0x32, utf16("W-12"))
                                    .extra(streamNode("W-12 index", Bytes{3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
                                    .extra(named("ten").node("W-12{a}"))
                                    .extra(named("two").node("W-12{2}"))
                                    .extra(named("none").node("W-12"))
                                    .extra(named("nobrace").node("Z-12{")));
        // The fillers only raise the number of child storages. Their names match none of the pids
        // asked for, so both rounds must give the same results.
        for (std::size_t k = 0; k < fillers; ++k) object.extra(named("filler").node("F-99{" + std::to_string(k) + "}"));
        const auto root = openObject(std::move(object));
        // Keys 1 and 3 have their objects, but one unresolved key fails the whole collection; no
        // partial list is returned. V-10{02} does not stand in for key 2, because the name is
        // matched as {2}, without a leading zero.
        EXPECT_THROW(root.refChildren(0x10), AAFParseError);
        // Element names spell the key in lower-case hex, so key 0x1A is found at {1a} and the
        // storage with {1A} is passed over.
        EXPECT_EQ(names(root.refChildren(0x11)), (std::vector<std::string>{"lower"}));
        // Storages ending in -12 exist, yet they are not used: only an absent index leads to the
        // look-up by name, while one that is present but damaged is an error.
        EXPECT_THROW(root.refChildren(0x12), AAFParseError);
    }
}

TEST(ObjectModelTest, mobsInStorageOrderSortsByTheHexKey) {
    // The name and key fit, but without a properties stream this is no object. It is left out of
    // the list and raises no error.
    TestNode noProperties{"Mobs-1901{1}", true, {}, {}, {}};
    const auto content = TestObject()
                             .extra(named("m2").node("Mobs-1901{2}"))
                             .extra(named("m10").node("Mobs-1901{10}"))
                             .extra(named("ma").node("Mobs-1901{a}"))
                             .extra(named("plain").node("Mobs-1901"))
                             .extra(named("other").node("Essence-1902{0}"))
                             .extra(noProperties)
                             .extra(named("plain2").node("Mobs-x"));
    const auto header = TestObject().strong(pid::headerContent, content, "Content");
    const auto file = aafFile(TestObject().strong(pid::rootHeader, header, "Header"));
    // Keys are hexadecimal, so a (10) comes before 10 (16). The two names without braces count as
    // 0 and go first, in the order in which they were added. Mobs-x is included, so the start of
    // the name decides and not the pid after it.
    EXPECT_EQ(names(file.mobsInStorageOrder()), (std::vector<std::string>{"plain", "plain2", "m2", "ma", "m10"}));
    // A file without a header has no content storage, which gives an empty list.
    EXPECT_TRUE(aafFile(TestObject()).mobsInStorageOrder().empty());
}

TEST(ObjectModelTest, fileFacts) {
    auto identification = [](const std::string& version) {
        return std::move(TestObject().string(pid::identificationProductName, "Cutter").string(pid::identificationProductVersionString, version));
    };
    auto fileWith = [](TestObject header) { return aafFile(TestObject().strong(pid::rootHeader, std::move(header), "Header")); };

    const auto file = fileWith(std::move(TestObject()
                                             .raw(pid::headerVersion, 0x82, Bytes{1, 2})
                                             .raw(pid::headerLastModified, 0x82, Bytes{0xD0, 0x07, 0x0C, 0x1F, 0x17, 0x3B, 0x3B, 0})
                                             .collection(pid::headerIdentificationList, {identification("7.1"), identification("x")})));
    // The first identification counts; the second, with version x, is not used.
    EXPECT_EQ(file.creatorApplication(), "Cutter 7.1");
    EXPECT_EQ(file.formatVersion(), "AAF 1.2");
    // The year is little-endian, 0x07D0 = 2000, and is followed by one byte each for month 12, day
    // 31, hour 23, minute 59 and second 59.
    EXPECT_EQ(file.creationDate(std::nullopt), "2000-12-31 23:59:59");

    // The date of the mob goes before that of the header. Seven bytes are enough, since the text
    // ends at the seconds.
    const auto mob = openObject(TestObject().raw(pid::mobCreationTime, 0x82, Bytes{0xE8, 0x07, 13, 2, 3, 4, 5}));
    EXPECT_EQ(file.creationDate(mob), "2024-13-02 03:04:05") << "no range checks";
    const auto shortMob = openObject(TestObject().raw(pid::mobCreationTime, 0x82, Bytes{0xE8, 0x07}));
    EXPECT_FALSE(file.creationDate(shortMob)) << "no second fallback to the header";
    // A mob without the property takes the header's date; only a property that is present and too
    // short gives none.
    EXPECT_EQ(file.creationDate(openObject(TestObject())), "2000-12-31 23:59:59");

    // Both this exact text and an empty version leave the product name alone, with no space after
    // it.
    for (const auto* version : {"Unknown version", ""})
        EXPECT_EQ(fileWith(std::move(TestObject().collection(pid::headerIdentificationList, {identification(version)})))
                      .creatorApplication(),
                  "Cutter");
    // One byte holds only half of the version, and no partial text is made from it.
    EXPECT_FALSE(fileWith(std::move(TestObject().raw(pid::headerVersion, 0x82, Bytes{1}))).formatVersion());

    // A file without a header still opens, and each fact asked of it is simply empty.
    const auto headless = aafFile(TestObject());
    EXPECT_FALSE(headless.header());
    EXPECT_FALSE(headless.creatorApplication());
    EXPECT_FALSE(headless.formatVersion());
    EXPECT_FALSE(headless.creationDate(std::nullopt));
}

TEST(ObjectModelTest, rootWithoutPropertiesIsAPlaceholder) {
    // A child storage without a properties stream is no object, but the root has to be there for
    // callers of root(). It therefore comes back at directory index 0 with a zero class ID and an
    // empty table.
    const auto file = AAFFile(openImage(compoundImage({streamNode("other", {1, 2, 3})})));
    EXPECT_EQ(file.root().dirIndex(), 0);
    EXPECT_EQ(file.root().classID(), AUID());
    EXPECT_TRUE(file.root().properties().records().empty());
    EXPECT_FALSE(file.header());
}
