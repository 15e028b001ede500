#pragma once
// Hand-written samples and checks shared by the record tests.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Core/Coding/PropertyList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kadro::testing {

inline constexpr const char* kTrackID = "6BA7B810-9DAD-11D1-80B4-00C04FD430C8";
inline constexpr const char* kClipID = "1F0E6C5A-2B3D-4E5F-8A9B-0C1D2E3F4A5B";

// A project in its coded form: one dialogue track placing one clip, one marker.
inline Json sampleProjectJson() {
    return Json::parse(R"({
      "name": "Reel 1", "sampleRate": 48000, "durationSamples": 2880000, "frameRate": 23.976,
      "startTimecode": "01:00:00:00",
      "tracks": [{
        "id": "6BA7B810-9DAD-11D1-80B4-00C04FD430C8", "name": "DIA 1", "proToolsName": "DIA 1",
        "category": "speech", "mediaType": "audio", "channelCount": 1, "isAutoCreated": false,
        "clips": [{"clipID": "1F0E6C5A-2B3D-4E5F-8A9B-0C1D2E3F4A5B", "startSample": 48000}]
      }],
      "clips": {"1F0E6C5A-2B3D-4E5F-8A9B-0C1D2E3F4A5B": {
        "id": "1F0E6C5A-2B3D-4E5F-8A9B-0C1D2E3F4A5B", "name": "A001_C002", "mediaType": "audio",
        "durationSamples": 96000, "channelCount": 1, "metadata": {"SCENE": "12", "TAKE": "3"}
      }},
      "markers": [{"comment": "Check sync", "positionSamples": 96000, "kind": "CommentMarker"}]
    })");
}

// Decoding `json` as T fails with a DecodingError at `keyPath`.
template <class T> void expectDecodingFailure(const Json& json, const std::string& keyPath) {
    try {
        decode<T>(json);
        ADD_FAILURE() << "decoded: " << json.dump();
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.keyPath(), keyPath) << json.dump() << ": " << e.what();
    }
}

// A value a record refuses: where it goes in a good document (a JSON pointer), and the key path the
// refusal names.
struct BadValue {
    const char* pointer;
    Json value;
    const char* keyPath;
};

// Each bad value, set on its own into `good`, fails decoding T at its key path.
template <class T> void expectBadValuesFail(const Json& good, std::initializer_list<BadValue> badValues) {
    for (const auto& bad : badValues) {
        Json j = good;
        j[Json::json_pointer(bad.pointer)] = bad.value;
        expectDecodingFailure<T>(j, bad.keyPath);
    }
}

// Removing any one of `keys` from `json` fails the decoding at that key.
template <class T>
void expectEachKeyRequired(const Json& json, std::initializer_list<const char*> keys, const std::string& prefix = {}) {
    for (const char* key : keys) {
        Json without = json;
        without.erase(key);
        expectDecodingFailure<T>(without, childPath(prefix, key));
    }
}

// Same keys at every level (values may differ in number kind or date form).
inline ::testing::AssertionResult sameKeys(const Json& expected, const Json& actual, const std::string& path = "") {
    if (expected.is_object() != actual.is_object() || expected.is_array() != actual.is_array())
        return ::testing::AssertionFailure() << "shape differs at \"" << path << "\"";
    if (expected.is_object()) {
        for (const auto& [key, value] : expected.items()) {
            if (!actual.contains(key))
                return ::testing::AssertionFailure() << "key lost: " << path << "." << key;
            if (auto same = sameKeys(value, actual.at(key), path + "." + key); !same) return same;
        }
        for (const auto& [key, value] : actual.items())
            if (!expected.contains(key))
                return ::testing::AssertionFailure() << "key added: " << path << "." << key;
    }
    if (expected.is_array()) {
        if (expected.size() != actual.size())
            return ::testing::AssertionFailure() << "length differs at " << path;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (auto same = sameKeys(expected[i], actual[i], path + "[" + std::to_string(i) + "]"); !same)
                return same;
    }
    return ::testing::AssertionSuccess();
}

// One row of a record round-trip table: the record's name, its coded form, and the check to run on it.
struct RecordCase {
    const char* record;
    const char* json; // every key the record knows, optional ones included
    std::function<void(const Json&)> check;
};

// Decodes, re-encodes (same keys), and decodes again from JSON and from a binary property list.
template <class T> std::function<void(const Json&)> roundTrip() {
    return [](const Json& source) {
        const T value = decode<T>(source);
        const Json encoded = encode(value);
        EXPECT_TRUE(sameKeys(source, encoded));
        EXPECT_EQ(decode<T>(encoded), value) << "JSON";
        EXPECT_EQ(decode<T>(plist::fromData(plist::toBinary(encoded))), value) << "property list";
    };
}

} // namespace kadro::testing
