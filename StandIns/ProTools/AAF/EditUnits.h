#pragma once
// A slot's edit units in samples, exactly: units × sampleRate × den / num. A timeline position's
// frame starts at its first sample (rounds up); lengths and source offsets truncate toward zero. A
// slot already counting samples (its rate within one of the sample rate) or without a usable rate
// keeps its values.
#include <cstdint>

namespace standin::aaf {

struct EditUnits {
    std::int64_t num = 0;
    std::int64_t den = 1;
    std::int64_t sampleRate = 48000;

    std::int64_t position(std::int64_t units) const;
    std::int64_t span(std::int64_t units) const;
    double value() const { return den > 0 ? static_cast<double>(num) / static_cast<double>(den) : 0; }

private:
    bool keepsUnits() const;
    // The value within the 64-bit range.
    static std::int64_t clamped(__int128 value);
};

} // namespace standin::aaf
