#pragma once
// The verdict of one check entry, and of the whole check.
#include "KadroShared/Core/Coding/Coding.h"

#include <string>

namespace kadro {

enum class CheckStatus { pass, warn, info, fail };
enum class OverallStatus { ready, warning, fail };

} // namespace kadro

// Raw values: exact and case-sensitive (enumText / enumFromText).
template <> struct kadro::EnumTexts<kadro::CheckStatus> {
    static constexpr auto table = textTable<kadro::CheckStatus>({{kadro::CheckStatus::pass, "pass"},
                                                                   {kadro::CheckStatus::warn, "warn"},
                                                                   {kadro::CheckStatus::info, "info"},
                                                                   {kadro::CheckStatus::fail, "fail"}});
};
template <> struct kadro::EnumTexts<kadro::OverallStatus> {
    static constexpr auto table = textTable<kadro::OverallStatus>({{kadro::OverallStatus::ready, "ready"},
                                                                     {kadro::OverallStatus::warning, "warning"},
                                                                     {kadro::OverallStatus::fail, "fail"}});
};

// Coded statuses are read leniently: any letter case, with aliases; an unknown text is info (or warning).
template <> struct kadro::Coder<kadro::CheckStatus> {
    static Json encode(kadro::CheckStatus s) { return std::string(enumText(s)); }
    static kadro::CheckStatus decode(const Json& j, const std::string& path);
};
template <> struct kadro::Coder<kadro::OverallStatus> {
    static Json encode(kadro::OverallStatus s) { return std::string(enumText(s)); }
    static kadro::OverallStatus decode(const Json& j, const std::string& path);
};
