#pragma once
// Locale-free number texts of the audio classifiers.
#include <optional>
#include <string>
#include <string_view>

namespace kadro {

class KelvrinNumbers {
public:
    KelvrinNumbers() = delete;

    // The whole text as a double: an optional sign, then a decimal number ("0.87", ".5", "1e-3"), a
    // hexadecimal one ("0x1p-1") or "inf"/"infinity"/"nan" in any case. Nothing for an empty text, white
    // space anywhere or anything after the number.
    static std::optional<double> parse(std::string_view text);

    // Rounded to 4 decimals through its "%.4f" text: 0.123456 gives 0.1235. Non-finite values stay.
    static double rounded4(double value);

    // The shortest text that reads back to the same double, with ".0" on whole numbers ("0.0", "0.25",
    // "1e-05", "1e+16", "inf", "nan").
    static std::string shortest(double value);
};

} // namespace kadro
