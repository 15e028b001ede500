#pragma once
// Token vocabularies: enums whose raw value is the PTSL token, kept in kadro::EnumTexts<E>. They encode as
// that token through kadro::Coder; a few also know the token that hosts before 2025.6 expect, and
// their stored texts come from their rows.
#include "NorviProToolsKit/Envelope/PTSLVersion.h"
#include "NorviProToolsKit/Envelope/PTSLVocabulary.h"

#include "KadroShared/Core/Coding/EnumTexts.h"

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

namespace norvi::protools {

template <kadro::TextEnum E> std::string_view rawValue(E value) {
    return kadro::enumText(value);
}

// Exact and case-sensitive; none for a text that is not a raw token of `E`.
template <kadro::TextEnum E> std::optional<E> fromRawValue(std::string_view text) {
    return kadro::enumFromText<E>(text);
}

// The raw tokens of a vocabulary whose cases take the values 0, 1, ... in declared order, none given a
// value of its own, listed in that order beside the enum:
//   template <> inline constexpr std::array orderedTokens<Kind>{"Kind_A", "Kind_B"};
template <class E> inline constexpr std::array<std::string_view, 0> orderedTokens{};

template <class E>
concept OrderedVocabulary = std::is_enum_v<E> && (orderedTokens<E>.size() > 0);

// The raw-token table of an ordered vocabulary, made from its tokens.
template <OrderedVocabulary E> constexpr auto orderedTokenTable() {
    constexpr auto& tokens = orderedTokens<E>;
    std::array<std::pair<E, std::string_view>, tokens.size()> out{};
    for (std::size_t i = 0; i < tokens.size(); ++i) out[i] = {static_cast<E>(i), tokens[i]};
    return out;
}

template <class E> struct VersionedTokenRow {
    E value;
    std::string_view legacy; // hosts before 2025.6, or no known host version
    std::string_view modern; // hosts of 2025.6 and later
};

// A vocabulary whose tokens changed with 2025.6: `rows` holds both tokens of every case, `rawIsModern`
// says which of them is the raw value.
template <class E> struct VersionedTokens;

enum class RawToken : bool { legacy, modern };

// What every VersionedTokens specialisation has besides its rows:
//   template <> struct VersionedTokens<Kind> : VersionedTokenTable<Kind, RawToken::legacy> {
//       static constexpr std::array rows{Row{E::a, "A", "Kind_A"}, ...};
//   };
template <class Enum, RawToken raw> struct VersionedTokenTable {
    using E = Enum;
    using Row = VersionedTokenRow<Enum>;
    static constexpr bool rawIsModern = raw == RawToken::modern;
};

template <class E>
concept VersionedVocabulary = requires {
    VersionedTokens<E>::rows;
    VersionedTokens<E>::rawIsModern;
};

// The raw-token table of a versioned vocabulary, made from its rows.
template <class E> constexpr auto rawTokenTable() {
    constexpr auto& rows = VersionedTokens<E>::rows;
    std::array<std::pair<E, std::string_view>, rows.size()> out{};
    for (std::size_t i = 0; i < rows.size(); ++i)
        out[i] = {rows[i].value, VersionedTokens<E>::rawIsModern ? rows[i].modern : rows[i].legacy};
    return out;
}

template <VersionedVocabulary E> const VersionedTokenRow<E>& versionedRow(E value) {
    for (const auto& row : VersionedTokens<E>::rows)
        if (row.value == value) return row;
    throw std::logic_error("token vocabulary case without a row");
}

// The token to send to a host of `hostVersion`.
template <VersionedVocabulary E>
std::string_view token(E value, const std::optional<PTSLVersion>& hostVersion) {
    const auto& row = versionedRow(value);
    return PTSLVocabulary::usesModernTokens(hostVersion) ? row.modern : row.legacy;
}

// The modern token of a vocabulary whose raw value is the legacy token.
template <VersionedVocabulary E>
requires(!VersionedTokens<E>::rawIsModern) std::string_view modernToken(E value) {
    return versionedRow(value).modern;
}

} // namespace norvi::protools

// A versioned or ordered vocabulary's stored texts are its raw tokens.
template <norvi::protools::VersionedVocabulary E> struct kadro::EnumTexts<E> {
    static constexpr auto table = norvi::protools::rawTokenTable<E>();
};
template <norvi::protools::OrderedVocabulary E> struct kadro::EnumTexts<E> {
    static constexpr auto table = norvi::protools::orderedTokenTable<E>();
};
