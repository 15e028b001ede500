// libFuzzer target: property lists, binary and XML, on arbitrary bytes. A list that does not read may
// only raise DecodingError; a list that reads may nest no deeper than the reader allows and hold
// no more than its decoded-size budget. A crash, a hang, unbounded memory or an out-of-bounds read is
// a finding. Seeds: lists of both forms written by the library's own writers, and small hostile ones.
#include "KadroShared/Core/Coding/BinaryPropertyListReader.h"
#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Testing/FuzzSeeds.h"
#include "KadroShared/Testing/HostilePropertyLists.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using kadro::Json;
using kadro::testing::FuzzSeed;

std::vector<Json> seedValues() {
    Json record = {{"protocolVersion", 1},
                   {"bundleIdentifier", "com.example.panel"},
                   {"capabilities", Json::array({"state", "progress"})},
                   {"scale", 1.5},
                   {"offset", -42},
                   {"large", 1ULL << 40},
                   {"enabled", true},
                   {"name", "Dialogue \xC3\xA9t\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x8E\xAC"},
                   {"data", Json::binary({0, 1, 2, 0xFF})},
                   {"when", kadro::dateValue(kadro::Date::fromUnixSeconds(1700000000.25))}};
    Json nested = Json::array();
    Json* items = &nested;
    for (int i = 0; i < 8; ++i)
        items = &items->emplace_back(Json{{"level", i}, {"items", Json::array()}})["items"];
    return {record, nested, Json::array({"a", "a", "a", Json::object()}), Json::object()};
}

std::vector<FuzzSeed> seeds() {
    std::vector<FuzzSeed> out;
    int n = 0;
    for (const auto& value : seedValues()) {
        out.push_back({"binary-" + std::to_string(n), kadro::plist::toBinary(value)});
        out.push_back(FuzzSeed::text("xml-" + std::to_string(n), kadro::plist::toXml(value)));
        ++n;
    }
    out.push_back({"amplified", kadro::testing::amplifiedBinaryPropertyList(64, 32)});
    out.push_back({"nested", kadro::testing::nestedXmlPropertyList(kadro::plist::maxDepth + 1)});
    return out;
}

// Twice what the binary reader budgets: 16 bytes per input byte and per value (at most four values
// per input byte, and 64), and 1 MiB. A text decoded from UTF-16 may take 1.5 times its charge.
std::uint64_t decodedBudget(std::size_t inputSize) { return 2 * (16 * (5 * inputSize + 64) + (1 << 20)); }

// Aborts when `value` nests deeper than the reader allows; returns the bytes it holds (16 per value,
// its texts, keys and data).
std::uint64_t decodedSize(const Json& value, int depth) {
    if (depth > kadro::plist::maxDepth) std::abort();
    std::uint64_t bytes = 16;
    if (value.is_string()) bytes += value.get_ref<const std::string&>().size();
    if (value.is_binary()) bytes += value.get_binary().size();
    if (value.is_array())
        for (const auto& item : value) bytes += decodedSize(item, depth + 1);
    if (value.is_object())
        for (const auto& [key, item] : value.items()) bytes += key.size() + decodedSize(item, depth + 1);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kadro::testing::FuzzSeeds::writeIfAsked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto value = kadro::plist::fromData(data, size);
        if (decodedSize(value, 0) > decodedBudget(size)) std::abort();
    } catch (const kadro::DecodingError&) {
    }
    return 0;
}
