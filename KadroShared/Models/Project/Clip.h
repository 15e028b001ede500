#pragma once
// One piece of material of the project, stored once in the project's clip table.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Project/EntityID.h"
#include "KadroShared/Models/Project/MediaType.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kadro {

struct Clip {
    EntityID<Clip> id;
    std::string name;
    std::optional<std::string> fileURL; // absolute URL text, such as "file:///Media/A01.wav"
    MediaType mediaType = MediaType::audio;
    std::int64_t durationSamples = 0;
    std::int64_t channelCount = 0;
    std::optional<std::int64_t> sourceInSamples;
    std::optional<std::int64_t> sourceOutSamples;
    std::map<std::string, std::string> metadata;
    std::optional<std::string> subcategoryID;
    std::optional<std::string> sourceAAFName;
    std::optional<std::string> originalTrackName;
    std::optional<std::string> sourceMobID;
    std::optional<std::int64_t> sourceChannel;
    std::optional<std::string> sourceMediaName;

    // The value stored under exactly `key`, trimmed of white space at both ends; none when absent or blank.
    std::optional<std::string> metadataValue(std::string_view key) const;

    bool operator==(const Clip&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, Clip>& c);

} // namespace kadro

template <> struct std::hash<kadro::Clip> {
    std::size_t operator()(const kadro::Clip& c) const noexcept;
};
