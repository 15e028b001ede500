#include "Morvane/Models/CheckStatus.h"

#include <algorithm>
#include <cctype>

namespace {

std::string loweredText(const kadro::Json& j, const std::string& path) {
    if (!j.is_string()) kadro::typeMismatch(path, "a string", j);
    std::string s = j.get<std::string>();
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

} // namespace

morvane::CheckStatus kadro::Coder<morvane::CheckStatus>::decode(const Json& j, const std::string& path) {
    std::string s = loweredText(j, path);
    if (s == "pass") return morvane::CheckStatus::pass;
    if (s == "fail") return morvane::CheckStatus::fail;
    if (s == "warn" || s == "warning" || s == "review") return morvane::CheckStatus::warn;
    return morvane::CheckStatus::info;
}

morvane::OverallStatus kadro::Coder<morvane::OverallStatus>::decode(const Json& j, const std::string& path) {
    std::string s = loweredText(j, path);
    if (s == "ready") return morvane::OverallStatus::ready;
    if (s == "fail") return morvane::OverallStatus::fail;
    return morvane::OverallStatus::warning;
}
