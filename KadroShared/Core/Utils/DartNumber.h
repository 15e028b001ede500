#pragma once
// Fixed-point number text of the classification trails and log lines: round half away from zero on
// the exact decimal expansion of the stored double (2.675 is 2.67499999... and gives "2.67").
// Locale-free.
#include <string>

namespace kadro {

class DartNumber {
public:
    // "inf", "-inf" and "nan" for values without a fixed-point form; a "-" for any value below zero
    // and for negative zero; no "." when `digits` is 0.
    static std::string fixed(double value, int digits);
};

} // namespace kadro
