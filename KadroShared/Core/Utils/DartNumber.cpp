#include "KadroShared/Core/Utils/DartNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace kadro {
namespace {

constexpr int kExpansionDigits = 30;
// 309 integer digits of the largest double, the point and the fraction digits, with room to spare.
constexpr std::size_t kBufferSize = 400;

// Adds one to the last digit of `digits`, carrying left; a carry out of the first digit prepends "1".
void incrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

std::string DartNumber::fixed(double value, int digits) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    digits = std::clamp(digits, 0, kExpansionDigits);

    char buffer[kBufferSize];
    auto [end, ec] = std::to_chars(buffer, buffer + kBufferSize, std::fabs(value), std::chars_format::fixed,
                                   kExpansionDigits);
    std::string_view text(buffer, ec == std::errc() ? static_cast<std::size_t>(end - buffer) : 0);
    std::size_t point = text.find('.');
    std::string_view integer = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);

    const auto kept = static_cast<std::size_t>(digits);
    bool roundUp = fraction.size() > kept && fraction[kept] >= '5';
    std::string all(integer);
    all.append(fraction.substr(0, std::min(kept, fraction.size())));
    all.append(kept - std::min(kept, fraction.size()), '0');
    if (roundUp) incrementDigits(all);

    std::string out = (value < 0 || std::signbit(value)) ? "-" : "";
    out.append(all, 0, all.size() - kept);
    if (digits > 0) {
        out += '.';
        out.append(all, all.size() - kept, kept);
    }
    return out;
}

} // namespace kadro
