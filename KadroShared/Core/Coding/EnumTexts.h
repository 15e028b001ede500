#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace kadro {

// The stored texts of an enumeration, one table per enum, in declared order:
//
//   template <> struct kadro::EnumTexts<Kind> {
//       static constexpr auto table = kadro::textTable<Kind>({{Kind::a, "a"}, {Kind::b, "b"}});
//   };
template <class E> struct EnumTexts;

template <class E> concept TextEnum = requires { EnumTexts<E>::table; };

template <class E, std::size_t N>
constexpr std::array<std::pair<E, std::string_view>, N> textTable(const std::pair<E, std::string_view> (&entries)[N]) {
    std::array<std::pair<E, std::string_view>, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = entries[i];
    return out;
}

template <TextEnum E> std::string_view enumText(E value) {
    for (const auto& [v, text] : EnumTexts<E>::table)
        if (v == value) return text;
    throw std::logic_error("enum value without stored text");
}

// Exact, case-sensitive.
template <TextEnum E> std::optional<E> enumFromText(std::string_view text) {
    for (const auto& [v, t] : EnumTexts<E>::table)
        if (t == text) return v;
    return std::nullopt;
}

// Every case, in declared order.
template <TextEnum E> constexpr auto allCases() {
    constexpr auto& table = EnumTexts<E>::table;
    std::array<E, table.size()> out{};
    for (std::size_t i = 0; i < table.size(); ++i) out[i] = table[i].first;
    return out;
}

} // namespace kadro
