#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>
#include <optional>
#include <string>

namespace norvi::protools {

// The open session: name, location, sample rate (Hz) and bit depth.
struct SessionInfo {
    std::string name;
    std::optional<std::string> path; // the session file's path; none when Pro Tools gives none
    std::int64_t sampleRate = 0;
    std::int64_t bitDepth = 0;

    bool operator==(const SessionInfo&) const = default;
};

// "name", "sampleRate" and "bitDepth" are required; "path" is written only when present.
inline void encodeFields(kadro::KeyedEncoder& e, const SessionInfo& s) {
    e("name", s.name);
    e.optional("path", s.path);
    e("sampleRate", s.sampleRate);
    e("bitDepth", s.bitDepth);
}

inline void decodeFields(const kadro::KeyedDecoder& d, SessionInfo& s) {
    s.name = d.required<std::string>("name");
    s.path = d.optional<std::string>("path");
    s.sampleRate = d.required<std::int64_t>("sampleRate");
    s.bitDepth = d.required<std::int64_t>("bitDepth");
}

} // namespace norvi::protools
