/*
 * Splits a time in seconds into three groups of digits and writes such groups out as text. A
 * musical tempo in the configuration switches both the split and the separators, so columns and
 * text have to be given the same configuration for their results to agree.
 */
#include "NorviEditorEngine/Views/Timecode/TimecodeCells.h"

#include "NorviEditorEngine/Models/TimeCode/Timecode.h"
#include "NorviEditorEngine/Models/TimeCode/TimecodeDigits.h"

namespace norvi::editor {

namespace {

// Each value has to be 0 to 9, because it is added to the character '0' without a check.
std::string digitsText(const std::vector<int>& digits) {
    std::string out;
    for (const int digit : digits)
        out += char('0' + digit);
    return out;
}

} // namespace

TimecodeCells::Groups TimecodeCells::columns(double atSeconds, const Configuration& configuration) {
    if (configuration.musicalTempo) {
        const Tempo::Position at = configuration.musicalTempo->position(atSeconds);
        return {TimecodeDigits::digits(at.bar, 1), TimecodeDigits::digits(at.beat, 1),
                TimecodeDigits::digits(at.tick, 3)};
    }
    const TimeCodeLayout parts = Timecode::components(atSeconds, configuration.format);
    // A minMinutesDigits below 1 is raised to 1, so the minutes are asked for with at least one
    // digit.
    return {TimecodeDigits::digits(parts.minutes, std::max(configuration.minMinutesDigits, 1)),
            TimecodeDigits::digits(parts.seconds, 2),
            TimecodeDigits::digits(parts.fraction, fractionDigits(configuration.format))};
}

std::string TimecodeCells::leftSeparator(const Configuration& configuration) {
    return configuration.musicalTempo ? "|" : ":";
}

std::string TimecodeCells::rightSeparator(const Configuration& configuration) {
    return configuration.musicalTempo ? "|" : ".";
}

std::string TimecodeCells::text(const Groups& groups, const Configuration& configuration) {
    return digitsText(groups.left) + leftSeparator(configuration) + digitsText(groups.middle) +
           rightSeparator(configuration) + digitsText(groups.right);
}

} // namespace norvi::editor
