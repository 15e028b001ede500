#pragma once
#include "StandIns/ProTools/Host/HostProfile.h"

#include <string>

namespace standin {

// Hosts from 2025.6 on read and write the newer tokens; older ones, and a host without a version, the
// older ones.
inline bool speaksNewerTokens(const HostProfile& profile) {
    return profile.serviceVersion && *profile.serviceVersion >= ServiceVersion{2025, 6, 0};
}

// `newer` or `older` by the host's generation.
inline std::string tokenFor(const HostProfile& profile, const char* older, const char* newer) {
    return speaksNewerTokens(profile) ? newer : older;
}

} // namespace standin

#include "StandIns/ProTools/Session/StandInRefusal.h"

#include <array>

namespace standin {

// A token the host reads: its older and newer spelling (the same for tokens that never changed).
template <class T> struct TokenSpelling {
    const char* older;
    const char* newer;
    T value;
};

// The value of a token in the host's own generation; any other spelling is refused naming the key.
template <class T, std::size_t N>
T readToken(const HostProfile& profile, const std::string& token,
            const std::array<TokenSpelling<T>, N>& table, const char* key) {
    const bool newer = speaksNewerTokens(profile);
    for (const auto& row : table)
        if (token == (newer ? row.newer : row.older)) return row.value;
    throw StandInRefusal::invalid("\"" + token + "\" is not a value of \"" + key + "\" for this version");
}

} // namespace standin
