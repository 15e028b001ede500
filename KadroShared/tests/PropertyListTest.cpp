/*
 * Exercises both directions of the property-list bridge: Json values go out through toBinary or
 * toXml and come back through fromData, while hand-made bytes go straight to fromData. One shared
 * sample feeds the round trips, the exchange with Python's plistlib and the damage test, so a
 * value added to it is tried in each of them. Python acts as a second implementation, reached
 * through a shell pipe and scratch files. Refusals are expected as DecodingError, usually with the
 * kind and part of the message checked, so that a case cannot pass for some other reason.
 */
#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Core/Utils/ByteOrder.h"
#include "KadroShared/Testing/HostilePropertyLists.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

namespace kadro::plist {
namespace {

using Kind = DecodingError::Kind;
using kadro::testing::binaryPropertyList;
namespace fs = std::filesystem;

// Microseconds count from 2001-01-01 and may be negative: date(-500'000) is 2000-12-31 23:59:59.5.
Json date(std::int64_t micros) { return dateValue(Date{micros}); }

// A value of every kind the bridge carries.
Json sample() {
    Json j = Json::object();
    j["text"] = "plain";
    // The characters take two, three and four bytes in UTF-8. The four-byte one lies beyond
    // U+FFFF, so it needs a surrogate pair where text is stored as UTF-16.
    j["unicode"] = "Caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x8E\xAC \xE6\x97\xA5\xE6\x9C\xAC";
    j["empty"] = "";
    j["flags"] = Json::array({true, false});
    // The values sit on both sides of the one-, two- and four-byte limits (255 and 256, 65535 and
    // 65536, 4294967296), where the stored width of an integer changes, and end with the two
    // extremes of 64 bits.
    j["ints"] = Json::array({0, 1, 255, 256, 65535, 65536, 4294967296LL, -1, -129, -4294967297LL,
                             std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()});
    // 5e-324 is the smallest positive double, and 0.1 has no exact binary form, so the XML text
    // must carry enough digits to give back the same bits.
    j["reals"] = Json::array({0.1, -1.5e300, 1.0, 5e-324});
    // The last two dates use the extremes of a signed 32-bit count of seconds: 2147483647.999999 s
    // is still written, while 2147483648 s is the "late" case that the writers refuse.
    j["dates"] = Json::array({date(0), date(123'456'789'042'000), date(-500'000), date(-123'456'789'000'001),
                              date(std::int64_t{std::numeric_limits<std::int32_t>::max()} * 1'000'000 + 999'999),
                              date(std::int64_t{std::numeric_limits<std::int32_t>::min()} * 1'000'000)});
    j["data"] = Json::array({Json::binary({}), Json::binary({0x00, 0xFF, 0x10, 0x7F})});
    j["nested"] = {{"deeper", {{"list", Json::array({Json::object(), Json::array()})}, {"k", "v"}}}};
    // Counts past the marker's own nibble, a text met many times, and over 255 objects and bytes, so
    // references and offsets take two bytes.
    j["long text, and a key longer than fifteen characters"] = "Caf\xC3\xA9 au lait, one text of many letters";
    Json many = Json::array();
    // Indexes divisible by three give "again", 100 of the 300 entries; the other 200 are distinct
    // integers from 1000 to 299000.
    for (int i = 0; i < 300; ++i) many.push_back(i % 3 ? Json(i * 1000) : Json("again"));
    j["many"] = std::move(many);
    return j;
}

// Only builds a name; the caller creates and removes the file. The process id keeps test runs
// going on at the same time apart, but within one process the name itself must differ.
fs::path scratchFile(const std::string& name) {
    return fs::temp_directory_path() / ("kadro-plist-" + std::to_string(::getpid()) + "-" + name);
}

// The script is placed inside a single-quoted shell word, so it must hold no single quote of its
// own. Callers pass arguments by ending the script with "' '" and a path: that closes the script's
// quote and opens the next word, and the quote added here closes the last one.
std::string runPython(const std::string& script) {
    std::string out;
    if (FILE* p = ::popen(("/usr/bin/python3 -c '" + script + "'").c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        // pclose waits for Python to end and gives its exit status, so files the script wrote are
        // complete when this function returns.
        EXPECT_EQ(::pclose(p), 0) << out;
    }
    return out;
}

std::vector<std::uint8_t> readFile(const fs::path& path) {
    // A file that cannot be opened gives no bytes, which fromData refuses as malformed.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PropertyList, BinaryRoundTripIsExact) {
    const Json value = sample();
    const auto bytes = toBinary(value);
    // Must stop the test on failure, since the next line reads eight bytes from the start.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "bplist00");
    EXPECT_EQ(fromData(bytes), value);
    // Scalars at the top level are property lists too.
    for (const Json& scalar : {Json("solo"), Json(-7), date(42), Json(2.5)}) EXPECT_EQ(fromData(toBinary(scalar)), scalar);
}

// Equal texts share one object, whichever string holds them: here a thousand texts, each given twice.
TEST(PropertyList, EqualTextsAreWrittenOnce) {
    Json value = Json::array();
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 1000; ++i) value.push_back("take" + std::to_string(i));
    const auto bytes = toBinary(value);
    ASSERT_GE(bytes.size(), 32u);
    // The trailer is the last 32 bytes and its count starts 8 bytes in, hence size - 24. The
    // expected 1001 is one array plus 1000 distinct texts, although the array has 2000 entries.
    EXPECT_EQ(loadUIntBE(bytes.data() + bytes.size() - 24, 8), 1001u); // the trailer's object count
    EXPECT_EQ(fromData(bytes), value);
}

TEST(PropertyList, XmlRoundTripKeepsWholeSeconds) {
    Json value = sample();
    // XML dates carry no fraction of a second, so the sample's fractional dates are replaced by
    // whole ones, before and after 2001; the other values must survive unchanged.
    value["dates"] = Json::array({date(0), date(-86'400'000'000), date(700'000'000'000'000)});
    const std::string xml = toXml(value);
    EXPECT_NE(xml.find("<plist version=\"1.0\">"), std::string::npos);
    EXPECT_EQ(fromData(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()), value);
}

// An independent reader and writer agree with ours.
TEST(PropertyList, AgreesWithPythonPlistlib) {
    if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "/usr/bin/python3 not installed";
    const fs::path ours = scratchFile("ours.plist"), theirs = scratchFile("theirs.plist"),
                   theirsXml = scratchFile("theirs.xml");
    {
        const auto bytes = toBinary(sample());
        // The stream is a temporary, closed at the end of this statement, so the file is flushed
        // before Python opens it.
        std::ofstream(ours, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // plistlib's view of our file, with dates as microseconds since 2001 and data as hex.
    const std::string seen = runPython(
        "import plistlib, json, datetime, sys\n"
        "ref = datetime.datetime(2001, 1, 1)\n"
        "def conv(o):\n"
        "    if isinstance(o, datetime.datetime): return {\"date\": (o - ref) // datetime.timedelta(microseconds=1)}\n"
        "    if isinstance(o, bytes): return {\"data\": o.hex()}\n"
        "    raise TypeError(o)\n"
        "print(json.dumps(plistlib.load(open(sys.argv[1], \"rb\")), default=conv))\n"
        "' '" + ours.string());
    Json expected = sample();
    auto& dates = expected["dates"];
    for (auto& d : dates) d = {{"date", dateFromValue(d, "").microsSinceReference}};
    expected["data"] = Json::array({{{"data", ""}}, {{"data", "00ff107f"}}});
    EXPECT_EQ(Json::parse(seen), expected);

    // plistlib's files read by us: UTF-16 texts, a NUL inside a text, 128-bit integers, microsecond dates.
    runPython("import plistlib, datetime, sys\n"
              "v = {\"u\": \"\\u00e9\\U0001F3AC\", \"nul\": \"a\\x00b\", \"big\": 2**64 - 1, \"neg\": -2**63,\n"
              "     \"d\": datetime.datetime(2004, 11, 29, 21, 33, 9, 42000), \"pre\": datetime.datetime(2000, 12, 31, 23, 59, 59, 500000),\n"
              "     \"b\": b\"\\x01\\x02\", \"r\": 0.25, \"t\": True}\n"
              "open(sys.argv[1], \"wb\").write(plistlib.dumps(v, fmt=plistlib.FMT_BINARY))\n"
              "v.pop(\"nul\"); v[\"d\"] = v[\"d\"].replace(microsecond=0); v.pop(\"pre\")\n"
              "open(sys.argv[2], \"wb\").write(plistlib.dumps(v, fmt=plistlib.FMT_XML))\n"
              "' '" + theirs.string() + "' '" + theirsXml.string());
    // The NUL text needs its explicit length of 3, or it would end after "a". The largest unsigned
    // 64-bit integer can be read here even though our writers refuse it.
    Json fromPython = {{"u", "\xC3\xA9\xF0\x9F\x8E\xAC"},
                       {"nul", std::string("a\0b", 3)},
                       {"big", std::numeric_limits<std::uint64_t>::max()},
                       {"neg", std::numeric_limits<std::int64_t>::min()},
                       {"d", date(123'456'789'042'000)},
                       {"pre", date(-500'000)},
                       {"b", Json::binary({1, 2})},
                       {"r", 0.25},
                       {"t", true}};
    // Must run before the erasures below, which cut the expectation down to what the script left
    // in its XML file: no "nul", no "pre", and "d" without its 42 milliseconds.
    EXPECT_EQ(fromData(readFile(theirs)), fromPython);
    fromPython.erase("nul");
    fromPython.erase("pre");
    fromPython["d"] = date(123'456'789'000'000);
    EXPECT_EQ(fromData(readFile(theirsXml)), fromPython);
    fs::remove(ours);
    fs::remove(theirs);
    fs::remove(theirsXml);
}

// A list of many objects, written in parts at once, is the list plistlib reads: every object where
// its offset says, across the parts' seams.
TEST(PropertyList, ALargeListWrittenInPartsAgreesWithPythonPlistlib) {
    if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "/usr/bin/python3 not installed";
    Json value = Json::array();
    for (int i = 0; i < 40000; ++i)
        switch (i % 4) {
        case 0: value.push_back("take " + std::to_string(i)); break;
        // Widened before multiplying, because the product reaches 39,997,119,991, beyond 32 bits.
        case 1: value.push_back(std::int64_t{i} * 1000003); break;
        // Both keys recur in 10,000 dictionaries and the text repeats: i = 2 and i = 502 both give
        // "é 2". Shared objects are therefore referred to from places far apart in the list.
        case 2: value.push_back({{"n", i}, {"u", "\xC3\xA9 " + std::to_string(i % 500)}}); break;
        default: value.push_back(i + 0.5);
        }
    const fs::path ours = scratchFile("large.plist");
    {
        const auto bytes = toBinary(value);
        std::ofstream(ours, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    const std::string seen = runPython("import plistlib, json, sys\n"
                                       "print(json.dumps(plistlib.load(open(sys.argv[1], \"rb\"))))\n"
                                       "' '" + ours.string());
    EXPECT_EQ(Json::parse(seen), value);
    fs::remove(ours);
}

// Another writer's dictionary may list its keys in any order, and one key twice: the last value wins.
TEST(PropertyList, KeysOutOfOrderOrRepeatedKeepTheLastValue) {
    std::vector<std::uint8_t> bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    // Object 0: {"b": 1, "a": 2, "b": 3}; objects 1 and 2 the keys, 3 to 5 the values.
    bytes.insert(bytes.end(), {0xD3, 1, 2, 1, 3, 4, 5, 0x51, 'b', 0x51, 'a', 0x10, 1, 0x10, 2, 0x10, 3});
    // Each entry is where an object starts: the header takes 8 bytes, the dictionary 7 (one
    // marker, three key and three value references), and the remaining five objects 2 each, ending
    // at 25.
    bytes.insert(bytes.end(), {8, 15, 17, 19, 21, 23}); // the offset table, at 25
    // The trailer starts here: six filler bytes, then the width of an offset and of a reference,
    // one byte each.
    bytes.insert(bytes.end(), 6, 0);
    bytes.insert(bytes.end(), {1, 1});
    // Object count, index of the top object and position of the offset table, each as eight bytes
    // with the highest first.
    for (const std::uint64_t field : {6, 0, 25})
        for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(field >> shift));
    EXPECT_EQ(fromData(bytes), (Json{{"a", 2}, {"b", 3}}));
}

TEST(PropertyList, ValuesWithoutAFormAreRefusedWithTheirPath) {
    struct Case {
        Json value;
        std::string pathPrefix;
    };
    // A path joins keys with dots and puts array indexes in brackets. The key holding a NUL
    // expects just "k", since what() is read as a C string and a NUL ends it. C0 AF is a two-byte
    // spelling of "/", which UTF-8 forbids, and ED A0 80 encodes the surrogate U+D800.
    const Case cases[] = {
        {Json{{"a", {{"b", Json::array({1, nullptr})}}}}, "a.b[1]: null"},
        {Json{{"name", std::string("a\0b", 3)}}, "name: text holds a NUL"},
        {Json{{std::string("k\0", 2), 1}}, "k"},
        {Json{{"bad", "\xC3\x28"}}, "bad: text is not valid UTF-8"},
        {Json{{"overlong", "\xC0\xAF"}}, "overlong: text is not valid UTF-8"},
        {Json{{"surrogate", "\xED\xA0\x80"}}, "surrogate: text is not valid UTF-8"},
        {Json{{"big", std::numeric_limits<std::uint64_t>::max()}}, "big: integer above"},
        {Json{{"late", date(std::int64_t{std::numeric_limits<std::int32_t>::max() + 1LL} * 1'000'000)}},
         "late: date outside"},
    };
    for (const auto& c : cases) {
        try {
            toBinary(c.value);
            ADD_FAILURE() << c.value.dump() << " was written";
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), Kind::notRepresentable);
            // rfind with position 0 can match only at the start, so the message must begin with
            // this text.
            EXPECT_EQ(std::string(e.what()).rfind("no property-list form: " + std::string(c.pathPrefix), 0), 0u)
                << e.what();
        }
        EXPECT_THROW(toXml(c.value), DecodingError);
    }
}

TEST(PropertyList, HostileOrBrokenInputFailsCleanly) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        Kind kind;
        const char* detail = "";
    };
    std::vector<std::vector<std::uint8_t>> bomb;
    // Object i is an array (0xA2, two entries) naming object i + 1 twice. Sixty such levels stand
    // for 2^60 leaves in 61 small objects, so the number of references followed has to be limited,
    // not just the depth.
    for (std::uint8_t i = 0; i < 60; ++i) bomb.push_back({0xA2, static_cast<std::uint8_t>(i + 1), static_cast<std::uint8_t>(i + 1)});
    bomb.push_back({0x09});
    std::vector<std::vector<std::uint8_t>> deep;
    // One reference per level: 100 levels deep but only 101 objects to visit, so neither limit is
    // reached.
    for (std::uint8_t i = 0; i < 100; ++i) deep.push_back({0xA1, static_cast<std::uint8_t>(i + 1)});
    deep.push_back({0x09});

    // Input that breaks the format is malformed; a well-formed object with no counterpart in the
    // bridge is unsupportedObject. The 16-byte integer is 2^64, one more than the largest
    // accepted, and the date's double is positive infinity. In "count past the end" the nibble F
    // moves the count into a following integer, 0x7F, which promises 127 characters where one
    // follows.
    const Case cases[] = {
        {"empty", {}, Kind::malformed},
        {"not a plist", {'h', 'e', 'l', 'l', 'o'}, Kind::malformed},
        {"header only", {'b', 'p', 'l', 'i', 's', 't', '0', '0'}, Kind::malformed},
        {"array holding itself", binaryPropertyList({{0xA1, 0x00}}), Kind::malformed, "refers to itself"},
        {"reference out of range", binaryPropertyList({{0xA1, 0x05}}), Kind::malformed},
        {"count past the end", binaryPropertyList({{0x5F, 0x10, 0x7F, 'a'}}), Kind::malformed, "runs past"},
        {"non-string key", binaryPropertyList({{0xD1, 0x01, 0x01}, {0x10, 0x01}}), Kind::malformed},
        {"lone surrogate", binaryPropertyList({{0x61, 0xD8, 0x00}}), Kind::malformed},
        {"unknown marker", binaryPropertyList({{0x90}}), Kind::malformed},
        {"reference bomb", binaryPropertyList(bomb), Kind::malformed, "too many object references"},
        {"UID", binaryPropertyList({{0x80, 0x01}}), Kind::unsupportedObject},
        {"integer beyond 64 bits", binaryPropertyList({{0x14, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}}),
         Kind::unsupportedObject},
        {"infinite date", binaryPropertyList({{0x33, 0x7F, 0xF0, 0, 0, 0, 0, 0, 0}}), Kind::unsupportedObject},
    };
    for (const auto& c : cases) {
        try {
            fromData(c.bytes);
            ADD_FAILURE() << c.name << " was read";
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.name << ": " << e.what();
            EXPECT_NE(e.problem().find(c.detail), std::string::npos) << c.name << ": " << e.what();
        }
    }
    // Nesting within bounds is fine.
    EXPECT_NO_THROW(fromData(binaryPropertyList(deep)));
}

TEST(PropertyList, NestingAndDecodedSizeAreBoundedBeforeAnythingIsBuilt) {
    using kadro::testing::amplifiedBinaryPropertyList;
    using kadro::testing::nestedXmlPropertyList;
    // The XML depth is checked before the XML parser, whose tree is built and freed recursively,
    // sees the body: 200,000 levels once crashed it.
    const auto refuse = [](const std::vector<std::uint8_t>& bytes, const char* detail) {
        try {
            fromData(bytes);
            ADD_FAILURE() << "read";
        } catch (const DecodingError& e) {
            EXPECT_EQ(e.kind(), Kind::malformed) << e.what();
            EXPECT_NE(e.problem().find(detail), std::string::npos) << e.what();
        }
    };
    refuse(nestedXmlPropertyList(200'000), "nesting deeper than 512");
    // These two lines pin the limit: 513 levels are refused, 512 are read.
    refuse(nestedXmlPropertyList(513), "nesting deeper than 512");
    EXPECT_EQ(fromData(nestedXmlPropertyList(512)).size(), 1u);
    // Closing tags that close nothing open, hidden levels in comments: still counted.
    std::string tricks = "<plist>";
    // Each round adds one level. If the stray close tag or the one inside the comment were
    // counted, the depth would not grow and the limit would never trigger.
    for (int i = 0; i < 600; ++i)
        tricks += "<array></x><!-- </array> -->";
    refuse(std::vector<std::uint8_t>(tricks.begin(), tricks.end()), "nesting deeper than 512");
    // Tags the XML parser opens, however closed they look: a quoted "/>" or close tag (200,000 such
    // levels once crashed it), an attribute before "/>".
    for (const char* open : {"<array a=\"/>\">", "<array a=\"</array>\">", "<array a=\">\"/>", "<array a=b/>"})
        refuse(nestedXmlPropertyList(600, open), "nesting deeper than 512");
    // Elements closed in their own tag open nothing.
    std::string flat = "<plist><array>";
    // Counting these as opened would give over 1200 levels; they are instead 1200 children of one
    // array.
    for (int i = 0; i < 600; ++i)
        flat += "<true/><array />";
    flat += "</array></plist>";
    EXPECT_EQ(fromData(std::vector<std::uint8_t>(flat.begin(), flat.end())).size(), 1200u);

    // A 40 KB binary list that decodes to 400 MB fails on its decoded size, not after building it;
    // one text shared by a few references is fine.
    refuse(amplifiedBinaryPropertyList(10'000, 40'000), "decoded size");
    EXPECT_EQ(fromData(amplifiedBinaryPropertyList(1'000, 64)).size(), 64u);
}

TEST(PropertyList, EveryTruncationAndByteFlipIsReadOrRefused) {
    const auto bytes = toBinary(sample());
    // Starts with no bytes and stops one short of the full length, so each input is a true prefix
    // and must be refused.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        try {
            fromData(bytes.data(), n);
            ADD_FAILURE() << "prefix of " << n << " bytes was read";
        } catch (const DecodingError&) {
        }
    }
    // Starts after the 8-byte header, so the data is still recognised as binary. A changed byte
    // may still give a readable list, so either result passes; any other exception fails the test.
    for (std::size_t i = 8; i < bytes.size(); ++i) {
        auto broken = bytes;
        broken[i] ^= 0xA5;
        try {
            fromData(broken);
        } catch (const DecodingError&) {
        }
    }
}

} // namespace
} // namespace kadro::plist
