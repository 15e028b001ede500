#pragma once
// The verdict of one check entry, and of the whole check.
#include "KadroShared/Core/Coding/Coding.h"

#include <string>

namespace morvane {

enum class CheckStatus { pass, warn, info, fail };
enum class OverallStatus { ready, warning, fail };

} // namespace morvane

// Raw values: exact and case-sensitive (enumText / enumFromText).
template <> struct kadro::EnumTexts<morvane::CheckStatus> {
    static constexpr auto table = textTable<morvane::CheckStatus>({{morvane::CheckStatus::pass, "pass"},
                                                                   {morvane::CheckStatus::warn, "warn"},
                                                                   {morvane::CheckStatus::info, "info"},
                                                                   {morvane::CheckStatus::fail, "fail"}});
};
template <> struct kadro::EnumTexts<morvane::OverallStatus> {
    static constexpr auto table =
        textTable<morvane::OverallStatus>({{morvane::OverallStatus::ready, "ready"},
                                           {morvane::OverallStatus::warning, "warning"},
                                           {morvane::OverallStatus::fail, "fail"}});
};

// Coded statuses are read leniently: any letter case, with aliases; an unknown text is info (or warning).
template <> struct kadro::Coder<morvane::CheckStatus> {
    static Json encode(morvane::CheckStatus s) { return std::string(enumText(s)); }
    static morvane::CheckStatus decode(const Json& j, const std::string& path);
};
template <> struct kadro::Coder<morvane::OverallStatus> {
    static Json encode(morvane::OverallStatus s) { return std::string(enumText(s)); }
    static morvane::OverallStatus decode(const Json& j, const std::string& path);
};
