#include "StandIns/ProTools/AAF/EditUnits.h"

#include <limits>

namespace standin::aaf {

bool EditUnits::keepsUnits() const {
    if (num <= 0 || den <= 0) return true;
    const __int128 difference = static_cast<__int128>(num) - static_cast<__int128>(sampleRate) * den;
    return (difference < 0 ? -difference : difference) <= den;
}

std::int64_t EditUnits::clamped(__int128 value) {
    constexpr auto top = std::numeric_limits<std::int64_t>::max();
    constexpr auto bottom = std::numeric_limits<std::int64_t>::min();
    return value > top ? top : value < bottom ? bottom : static_cast<std::int64_t>(value);
}

std::int64_t EditUnits::span(std::int64_t units) const {
    if (keepsUnits()) return units;
    return clamped(static_cast<__int128>(units) * sampleRate * den / num); // truncates toward zero
}

std::int64_t EditUnits::position(std::int64_t units) const {
    if (keepsUnits()) return units;
    const __int128 product = static_cast<__int128>(units) * sampleRate * den;
    __int128 quotient = product / num;
    if (product % num > 0) ++quotient; // a positive remainder: the next whole sample
    return clamped(quotient);
}

} // namespace standin::aaf
