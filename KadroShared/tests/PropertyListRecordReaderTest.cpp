// A record read straight from a binary property list is the record its JSON route gives
// (decode(fromData(list))), and is refused wherever that route refuses it.
#include "KadroShared/Core/Coding/BinaryPropertyListRecordReader.h"
#include "KadroShared/Core/Coding/BinaryPropertyListRecordWriter.h"
#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Core/Protocols/PanelRPC.h"
#include "KadroShared/Testing/HostilePropertyLists.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kadro::plist {
namespace {

using Kind = DecodingError::Kind;
using testing::binaryPropertyList;

struct Take {
    std::string name;
    std::optional<std::int64_t> frames;
    bool operator==(const Take&) const = default;
};

// One field of every form and every kind of value the reader reads its own way or through JSON.
struct Sheet {
    std::string title;
    std::uint8_t channels = 2;
    std::optional<double> rate;
    bool locked = false;
    std::optional<std::string> note;
    std::vector<Take> takes{Take{"kept unless given", {}}};
    std::optional<std::map<std::string, std::string>> tags;
    std::optional<std::vector<std::vector<std::int64_t>>> grid;
    std::optional<Date> made;
    bool operator==(const Sheet&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, Take>& r) {
    f.required("name", r.name);
    f.optional("frames", r.frames);
}

template <class Fields> void fields(Fields& f, FieldsOf<Fields, Sheet>& r) {
    f.required("title", r.title);
    f.defaulted("channels", r.channels);
    f.optional("rate", r.rate);
    f.flag("locked", r.locked);
    f.nullable("note", r.note);
    f.defaulted("takes", r.takes);
    f.optional("tags", r.tags);
    f.optional("grid", r.grid);
    f.optional("made", r.made);
}

// What a route made of a list: its record, or where and why it refused it.
struct Outcome {
    std::optional<Sheet> sheet;
    std::optional<Kind> kind;
    std::string keyPath;
    std::string problem;
};

template <class Read> Outcome outcome(Read read) {
    try {
        return {read(), {}, {}, {}};
    } catch (const DecodingError& e) {
        return {{}, e.kind(), e.keyPath(), e.problem()};
    }
}

Outcome throughJson(const std::vector<std::uint8_t>& bytes) {
    return outcome([&] { return decode<Sheet>(fromData(bytes)); });
}

Outcome straight(const std::vector<std::uint8_t>& bytes) {
    return outcome([&] { return BinaryPropertyListRecordReader::read<Sheet>(bytes.data(), bytes.size()); });
}

// Both routes read the same record, or both refuse; a well-formed list's value that does not fit is
// refused alike (of a broken list, either route may meet another fault first).
void expectAlike(const std::vector<std::uint8_t>& bytes, const std::string& name, bool wellFormed = true) {
    const Outcome json = throughJson(bytes), direct = straight(bytes);
    ASSERT_EQ(json.sheet.has_value(), direct.sheet.has_value())
        << name << ": " << (json.sheet ? direct.problem : json.problem);
    EXPECT_EQ(json.sheet, direct.sheet) << name;
    if (wellFormed && (json.kind == Kind::valueDoesNotFit || direct.kind == Kind::valueDoesNotFit)) {
        EXPECT_EQ(json.kind, direct.kind) << name << ": " << json.problem << " / " << direct.problem;
        EXPECT_EQ(json.keyPath, direct.keyPath) << name;
        EXPECT_EQ(json.problem, direct.problem) << name;
    }
}

Json full() {
    return Json{{"title", "Reel 1"},
                {"channels", 6},
                {"rate", 23.976},
                {"locked", true},
                {"note", "Caf\xC3\xA9 \xF0\x9F\x8E\xAC"}, // UTF-16 in the list
                {"takes", Json::array({{{"name", "A"}, {"frames", -5}}, {{"name", "B"}}})},
                {"tags", {{"SCENE", "12"}, {"\xE6\x97\xA5", "3"}}},
                {"grid", Json::array({Json::array({1, 2}), Json::array()})},
                {"made", dateValue(Date{123'456'789})},
                {"ignored", {{"deep", Json::array({1, "x"})}}}};
}

Json with(Json j, const std::string& key, Json value) {
    j[key] = std::move(value);
    return j;
}

TEST(PropertyListRecordReader, ReadsAndRefusesWhatTheJSONRouteDoes) {
    const std::pair<const char*, Json> cases[] = {
        {"every field", full()},
        {"title only: defaults kept", Json{{"title", "T"}}},
        {"a whole real into an integer", with(full(), "channels", 4.0)},
        {"an integer into a real", with(full(), "rate", 25)},
        {"a date as text", with(full(), "made", "2026-03-01T10:20:30Z")},
        {"no title", Json{{"channels", 1}}},
        {"a fraction into an integer", with(full(), "channels", 2.5)},
        {"out of range", with(full(), "channels", 256)},
        {"negative into unsigned", with(full(), "channels", -1)},
        {"text for a number", with(full(), "rate", "fast")},
        {"number for a text", with(full(), "takes", Json::array({{{"name", 3}}}))},
        {"a take without its name", with(full(), "takes", Json::array({{{"name", "A"}}, Json::object()}))},
        {"a list for a record", with(full(), "takes", Json::array({Json::array()}))},
        {"a dictionary for a list", with(full(), "grid", Json::object())},
        {"a number in a text map", with(full(), "tags", {{"SCENE", 12}})},
        {"a deep mismatch", with(full(), "grid", Json::array({Json::array({1, "two"})}))},
        {"not a date", with(full(), "made", "yesterday")},
        {"a flag that is no boolean", with(full(), "locked", 1)},
        {"a list at the top", Json::array({1})},
    };
    for (const auto& [name, value] : cases)
        expectAlike(toBinary(value), name);
    Sheet titled;
    titled.title = "T";
    EXPECT_EQ(straight(toBinary(Json{{"title", "T"}})).sheet, titled);
}

// Another writer's dictionaries may hold nulls, keys out of order and keys twice (the last value wins).
TEST(PropertyListRecordReader, NullsRepeatedKeysAndKeyOrderAsTheJSONRoute) {
    const std::vector<std::uint8_t> title{0x55, 't', 'i', 't', 'l', 'e'}, note{0x54, 'n', 'o', 't', 'e'},
        rate{0x54, 'r', 'a', 't', 'e'}, nul{0x00};
    // 0: {"title": "A", "rate": null, "note": null, "title": "B"}
    const auto bytes = binaryPropertyList(
        {{0xD4, 1, 2, 3, 1, 4, 5, 5, 6}, title, rate, note, {0x51, 'A'}, nul, {0x51, 'B'}});
    expectAlike(bytes, "nulls and a repeated key");
    const auto sheet = straight(bytes).sheet;
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title, "B");
    EXPECT_FALSE(sheet->rate || sheet->note);
    // 0: {"title": null}, {"title": "A", "takes": [null]}
    expectAlike(binaryPropertyList({{0xD1, 1, 2}, title, nul}), "a required null");
    expectAlike(
        binaryPropertyList(
            {{0xD2, 1, 2, 3, 4}, title, {0x55, 't', 'a', 'k', 'e', 's'}, {0x51, 'A'}, {0xA1, 5}, nul}),
        "a null take");
}

// Two kinds of record read at one depth, over the same keys, each asking for its own.
struct Cue {
    std::optional<std::string> name;
    std::optional<std::string> note;
    std::int64_t frames = 0;
    bool operator==(const Cue&) const = default;
};

struct Reel {
    std::vector<Take> takes;
    std::vector<Cue> cues;
    bool operator==(const Reel&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, Cue>& r) {
    f.optional("name", r.name);
    f.optional("note", r.note);
    f.defaulted("frames", r.frames);
}

template <class Fields> void fields(Fields& f, FieldsOf<Fields, Reel>& r) {
    f.defaulted("takes", r.takes);
    f.defaulted("cues", r.cues);
}

// The records of a list mostly repeat the keys of the one before: where those were found is not
// trusted for keys asked by another record, or that come, go or repeat.
TEST(PropertyListRecordReader, RecordsAtOneDepthFindTheirOwnKeys) {
    const auto alike = [](const std::vector<std::uint8_t>& bytes, const std::string& name) {
        std::optional<Reel> json, direct;
        std::string jsonError, directError;
        try {
            json = decode<Reel>(fromData(bytes));
        } catch (const DecodingError& e) {
            jsonError = e.keyPath() + ": " + e.problem();
        }
        try {
            direct = BinaryPropertyListRecordReader::read<Reel>(bytes.data(), bytes.size());
        } catch (const DecodingError& e) {
            directError = e.keyPath() + ": " + e.problem();
        }
        EXPECT_EQ(json, direct) << name;
        EXPECT_EQ(jsonError, directError) << name;
        return direct;
    };
    const Json named = {{"name", "A"}, {"frames", 1}}, noted = {{"name", "A"}, {"note", "n"}};
    const std::pair<const char*, Json> cases[] = {
        {"the same keys", Json{{"takes", {named, named}}, {"cues", {named, named}}}},
        // A take finds no frames where a cue finds its note.
        {"a key missing for one kind", Json{{"takes", {noted}}, {"cues", {noted}}}},
        {"keys that come and go",
         Json{{"takes", {named, {{"name", "B"}}, named, with(named, "frames", -3)}}}},
        {"a take without its name", Json{{"takes", {named, {{"frames", 2}}}}, {"cues", {named}}}},
    };
    for (const auto& [name, value] : cases)
        alike(toBinary(value), name);
    const auto cue = alike(toBinary(cases[1].second), cases[1].first);
    ASSERT_TRUE(cue);
    EXPECT_EQ(cue->cues.at(0).note, "n");

    // 0: {"takes": [{"name": "A"}, {"name": "B", "name": "C"}]}
    const std::vector<std::uint8_t> takes{0x55, 't', 'a', 'k', 'e', 's'}, name{0x54, 'n', 'a', 'm', 'e'};
    const auto repeated = alike(binaryPropertyList({{0xD1, 1, 2}, takes, {0xA2, 3, 5}, {0xD1, 4, 6}, name,
                                                    {0xD2, 4, 4, 7, 8}, {0x51, 'A'}, {0x51, 'B'}, {0x51, 'C'}}),
                                "a key repeated");
    ASSERT_TRUE(repeated);
    EXPECT_EQ(repeated->takes.at(1).name, "C");
}

TEST(PropertyListRecordReader, MalformedListsAreRefusedWithWhereTheyBreak) {
    const auto refused = [](const std::vector<std::uint8_t>& bytes, const std::string& keyPath,
                            const char* detail) {
        const auto o = straight(bytes);
        ASSERT_FALSE(o.sheet) << detail;
        EXPECT_EQ(o.kind, Kind::malformed) << o.problem;
        EXPECT_EQ(o.keyPath, keyPath) << o.problem;
        EXPECT_NE(o.problem.find(detail), std::string::npos) << o.problem;
    };
    refused({}, "", "header");
    refused(binaryPropertyList({{0xD1, 1, 2}, {0x55, 't', 'i', 't', 'l', 'e'}, {0x61, 0xD8, 0x00}}), "title",
            "surrogate");
    refused(binaryPropertyList({{0xD2, 1, 2, 3, 0},
                                {0x55, 't', 'i', 't', 'l', 'e'},
                                {0x55, 't', 'a', 'k', 'e', 's'},
                                {0x51, 'A'}}),
            "takes", "refers to itself");
    refused(binaryPropertyList({{0xD1, 1, 2}, {0x10, 1}, {0x51, 'A'}}), "", "key is not a string");
    // A key referred to by the largest number there is.
    std::vector<std::uint8_t> farKey{0xD1};
    appendUIntBE(farKey, ~std::uint64_t{0}, 8);
    appendUIntBE(farKey, 1, 8);
    refused(testing::wideBinaryPropertyList({farKey, {0x51, 'v'}}, 8), "", "reference out of range");
    // A small list whose texts would decode to 400 MB fails on its decoded size.
    const auto amplified = testing::amplifiedBinaryPropertyList(10'000, 40'000);
    EXPECT_THROW(
        BinaryPropertyListRecordReader::read<std::vector<std::string>>(amplified.data(), amplified.size()),
        DecodingError);
    // So does one whose 40,000 dictionaries, one object, hold one 10 KB key: a key read again costs again.
    using Maps = std::vector<std::map<std::string, std::string>>;
    const auto keyed = testing::amplifiedKeyBinaryPropertyList(10'000, 40'000);
    EXPECT_THROW(BinaryPropertyListRecordReader::read<Maps>(keyed.data(), keyed.size()), DecodingError);
    const auto few = testing::amplifiedKeyBinaryPropertyList(1'000, 64);
    EXPECT_EQ(BinaryPropertyListRecordReader::read<Maps>(few.data(), few.size()),
              Maps(64, {{std::string(1'000, 'a'), "v"}}));

    // Every cut is refused; every flipped byte is read as the JSON route reads it, or refused by both.
    const auto bytes = toBinary(full());
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(straight({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)}).sheet) << n;
    for (std::size_t i = 8; i < bytes.size(); ++i)
        for (const std::uint8_t flip : {0x01, 0x20, 0xA5}) {
            auto broken = bytes;
            broken[i] ^= flip;
            expectAlike(broken, "byte " + std::to_string(i) + " flipped by " + std::to_string(flip), false);
        }
}

// A sheet of `count` takes: enough for its list to be read in two halves at once.
Json longSheet(int count) {
    Json takes = Json::array();
    for (int i = 0; i < count; ++i)
        takes.push_back(i % 3 ? Json{{"name", "T" + std::to_string(i)}, {"frames", i}} : Json{{"name", "\xC3\xA9"}});
    return with(full(), "takes", std::move(takes));
}

// A list read in halves is read, and refused, as one reader going through in order reads it.
TEST(PropertyListRecordReader, ALongListReadInHalvesIsReadAsInOneGo) {
    expectAlike(toBinary(longSheet(6000)), "6,000 takes");
    for (const int bad : {10, 4500, 5999}) {
        auto sheet = longSheet(6000);
        sheet["takes"][bad]["name"] = 3;
        expectAlike(toBinary(sheet), "take " + std::to_string(bad) + " named by a number");
        EXPECT_EQ(straight(toBinary(sheet)).keyPath, "takes[" + std::to_string(bad) + "].name");
    }
}

// Each half decodes to less than the list's budget, both together to more: refused in the second half.
TEST(PropertyListRecordReader, ALongListReadInHalvesSpendsOneBudget) {
    const auto takes = [](std::uint16_t count, std::uint32_t nameLength) {
        std::vector<std::vector<std::uint8_t>> objects(3);
        objects[0] = {0xAF, 0x12};
        appendUIntBE(objects[0], count, 4);
        for (std::uint16_t i = 0; i < count; ++i) appendUIntBE(objects[0], 3 + i, 2);
        objects[1] = {0x54, 'n', 'a', 'm', 'e'};
        objects[2] = testing::longText(nameLength);
        for (std::uint16_t i = 0; i < count; ++i) objects.push_back({0xD1, 0, 1, 0, 2});
        return testing::wideBinaryPropertyList(objects);
    };
    const auto fits = takes(6000, 100);
    EXPECT_EQ(BinaryPropertyListRecordReader::read<std::vector<Take>>(fits.data(), fits.size()),
              std::vector<Take>(6000, Take{std::string(100, 'a'), {}}));
    const auto overspent = takes(6000, 470);
    try {
        BinaryPropertyListRecordReader::read<std::vector<Take>>(overspent.data(), overspent.size());
        FAIL() << "read 3 MB of names from a 70 KB list";
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.problem(), "decoded size out of proportion to the input");
        const auto item = std::stoi(e.keyPath().substr(1));
        EXPECT_GE(item, 3000) << e.keyPath();
    }
}

TEST(PropertyListRecordReader, ReadsTheValueOfAnEnvelope) {
    const auto sheet = decode<Sheet>(full());
    const auto bytes = BinaryPropertyListRecordWriter::write(sheet, PanelRPC::valueKey);
    EXPECT_EQ(BinaryPropertyListRecordReader::read<Sheet>(bytes.data(), bytes.size(), PanelRPC::valueKey),
              sheet);
    const auto empty = toBinary(Json::object());
    try {
        BinaryPropertyListRecordReader::read<Sheet>(empty.data(), empty.size(), PanelRPC::valueKey);
        FAIL() << "read without its value";
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.keyPath(), "value");
        EXPECT_EQ(e.problem(), "missing required key");
    }
    const auto nested = toBinary(Json{{"value", with(full(), "takes", Json::array({{{"name", 1}}}))}});
    try {
        BinaryPropertyListRecordReader::read<Sheet>(nested.data(), nested.size(), PanelRPC::valueKey);
        FAIL() << "read a number as a name";
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.keyPath(), "value.takes[0].name");
    }
}

} // namespace
} // namespace kadro::plist
