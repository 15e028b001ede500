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

kadro::CheckStatus kadro::Coder<kadro::CheckStatus>::decode(const Json& j, const std::string& path) {
    std::string s = loweredText(j, path);
    if (s == "pass") return kadro::CheckStatus::pass;
    if (s == "fail") return kadro::CheckStatus::fail;
    if (s == "warn" || s == "warning" || s == "review") return kadro::CheckStatus::warn;
    return kadro::CheckStatus::info;
}

kadro::OverallStatus kadro::Coder<kadro::OverallStatus>::decode(const Json& j, const std::string& path) {
    std::string s = loweredText(j, path);
    if (s == "ready") return kadro::OverallStatus::ready;
    if (s == "fail") return kadro::OverallStatus::fail;
    return kadro::OverallStatus::warning;
}
