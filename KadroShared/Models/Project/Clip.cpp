#include "KadroShared/Models/Project/Clip.h"

#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Project/Hashing.h"

#include <cctype>
#include <cstring>

namespace kadro {
namespace {

// An absolute URL: a scheme, ":" and only characters a URL may hold (percent escapes well formed).
bool isAbsoluteURL(std::string_view s) {
    std::size_t colon = s.find(':');
    if (colon == 0 || colon == std::string_view::npos || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    for (std::size_t i = colon + 1; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c)) return false;
        if (c == '%' && (i + 2 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i + 1])) ||
                         !std::isxdigit(static_cast<unsigned char>(s[i + 2]))))
            return false;
    }
    return true;
}

} // namespace

std::optional<std::string> Clip::metadataValue(std::string_view key) const {
    auto it = metadata.find(std::string(key));
    if (it == metadata.end()) return std::nullopt;
    auto trimmed = UnicodeText::trimmed(it->second);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

void encodeFields(KeyedEncoder& e, const Clip& c) {
    e("id", c.id);
    e("name", c.name);
    e.optional("fileURL", c.fileURL);
    e("mediaType", c.mediaType);
    e("durationSamples", c.durationSamples);
    e("channelCount", c.channelCount);
    e.optional("sourceInSamples", c.sourceInSamples);
    e.optional("sourceOutSamples", c.sourceOutSamples);
    e("metadata", c.metadata);
    e.optional("subcategoryID", c.subcategoryID);
    e.optional("sourceAAFName", c.sourceAAFName);
    e.optional("originalTrackName", c.originalTrackName);
    e.optional("sourceMobID", c.sourceMobID);
    e.optional("sourceChannel", c.sourceChannel);
    e.optional("sourceMediaName", c.sourceMediaName);
}

void decodeFields(const KeyedDecoder& d, Clip& c) {
    c.id = d.required<EntityID<Clip>>("id");
    c.name = d.required<std::string>("name");
    c.fileURL = d.optional<std::string>("fileURL");
    if (c.fileURL && !isAbsoluteURL(*c.fileURL)) d.fail("fileURL", "not an absolute URL: \"" + *c.fileURL + "\"");
    c.mediaType = d.required<MediaType>("mediaType");
    c.durationSamples = d.required<std::int64_t>("durationSamples");
    c.channelCount = d.required<std::int64_t>("channelCount");
    c.sourceInSamples = d.optional<std::int64_t>("sourceInSamples");
    c.sourceOutSamples = d.optional<std::int64_t>("sourceOutSamples");
    c.metadata = d.required<std::map<std::string, std::string>>("metadata");
    c.subcategoryID = d.optional<std::string>("subcategoryID");
    c.sourceAAFName = d.optional<std::string>("sourceAAFName");
    c.originalTrackName = d.optional<std::string>("originalTrackName");
    c.sourceMobID = d.optional<std::string>("sourceMobID");
    c.sourceChannel = d.optional<std::int64_t>("sourceChannel");
    c.sourceMediaName = d.optional<std::string>("sourceMediaName");
}

} // namespace kadro

std::size_t std::hash<kadro::Clip>::operator()(const kadro::Clip& c) const noexcept {
    std::size_t seed = kadro::hashValues(c.id, c.name, c.fileURL, c.mediaType, c.durationSamples, c.channelCount,
                                         c.sourceInSamples, c.sourceOutSamples, c.subcategoryID, c.sourceAAFName,
                                         c.originalTrackName, c.sourceMobID, c.sourceChannel, c.sourceMediaName);
    for (const auto& [k, v] : c.metadata) kadro::hashCombine(seed, kadro::hashValues(k, v));
    return seed;
}
