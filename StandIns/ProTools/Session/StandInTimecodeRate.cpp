/*
 * Spells a rate as display text and as a setting token from one shared digit string, and reads
 * text back by comparing it with the spelling of each allowed combination.
 */
#include "StandIns/ProTools/Session/StandInTimecodeRate.h"

namespace standin {

namespace {

// The rate's digits: "25", "2997", "23976", "5994".
std::string digitsOf(const StandInTimecodeRate& rate) {
    if (!rate.pulledDown) return std::to_string(rate.fps);
    // Cutting to four digits as below would give 2397, so 24 keeps all five.
    if (rate.fps == 24) return "23976";
    const auto thousandths = rate.fps * 1000000 / 1001; // 30 → 29970
    return std::to_string(thousandths / 10);
}

} // namespace

std::string StandInTimecodeRate::text() const {
    auto digits = digitsOf(*this);
    // 23976 becomes 23.976, 2997 becomes 29.97.
    if (pulledDown) digits.insert(digits.size() - (fps == 24 ? 3 : 2), ".");
    return dropFrame ? digits + " Drop" : digits;
}

std::optional<StandInTimecodeRate> StandInTimecodeRate::named(const std::string& text) {
    for (const std::int64_t fps : {24, 25, 30, 48, 50, 60})
        for (const bool pulled : {false, true})
            for (const bool drop : {false, true}) {
                // Lets pull-down through for 24, 30 and 60, and drop frame for 30 and 60.
                if ((pulled && fps != 24 && fps % 30) || (drop && fps % 30)) continue;
                const StandInTimecodeRate rate(fps, pulled, drop);
                if (rate.text() == text) return rate;
            }
    return std::nullopt;
}

std::string StandInTimecodeRate::token() const {
    return "STCR_Fps" + digitsOf(*this) + (dropFrame ? "Drop" : "");
}

} // namespace standin
