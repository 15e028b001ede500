/*
 * Reads the session id out of the reply to a connection request.
 */
#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <optional>
#include <string>

namespace norvi::protools {

// The RegisterConnection reply body.
struct Reply {
    // Stays empty when the reply has no session_id, so test it before use.
    std::optional<std::string> session_id;

    bool operator==(const Reply&) const = default;
};

inline void decodeFields(const kadro::KeyedDecoder& d, Reply& r) {
    d.field("session_id", r.session_id);
}

} // namespace norvi::protools
