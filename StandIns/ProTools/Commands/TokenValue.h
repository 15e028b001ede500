#pragma once
#include "StandIns/ProTools/Session/StandInRefusal.h"

#include <array>
#include <string>

namespace standin {

// A value a request field takes: its token (the name the stand-in gives the enum value, whatever
// the host's generation spells it) and what it means.
template <class T> struct TokenValue {
    const char* token;
    T value;
};

// The meaning of a token; any other is refused naming the key.
template <class T, std::size_t N>
T readToken(const std::string& token, const std::array<TokenValue<T>, N>& table, const char* key) {
    for (const auto& row : table)
        if (token == row.token) return row.value;
    throw StandInRefusal::invalid("\"" + token + "\" is not a value of \"" + key + "\" the stand-in takes");
}

// The token of a value; empty when the table lacks it.
template <class T, std::size_t N> std::string tokenOf(const std::array<TokenValue<T>, N>& table, T value) {
    for (const auto& row : table)
        if (row.value == value) return row.token;
    return {};
}

} // namespace standin
