#include "Kadro2PanelUI/Core/Timeline/TimecodeFormatter.h"

#include "Kadro2PanelUI/Core/Timeline/TimecodeFields.h"
#include "KadroShared/Core/Utils/CheckedMath.h"

#include <algorithm>
#include <cmath>

namespace kadro {

double TimecodeFormatter::startOffset(const std::string& startTimecode, double frameRate) {
    const auto fields = TimecodeFields::parse(startTimecode);
    if (fields.size() != 4 || std::any_of(fields.begin(), fields.end(), [](const auto& f) { return !f; })) return 0;
    const auto whole = TimecodeFields::wholeSeconds(*fields[0], *fields[1], *fields[2]);
    if (!whole) return 0;
    const double rate = frameRate > 0 ? frameRate : 25;
    return double(*whole) + double(*fields[3]) / rate;
}

std::array<std::int64_t, 4> TimecodeFormatter::parts(double time, const std::string& startTimecode, double frameRate) {
    const double t = time >= 0 ? time : 0;
    const double x = startOffset(startTimecode, frameRate) + t;
    const double nominalRate = frameRate > 0 ? std::round(frameRate) : 25;
    if (!TimecodeFields::fitsInteger(x * 1000) || !TimecodeFields::fitsInteger(nominalRate)) return {0, 0, 0, 0};
    const auto nominal = std::int64_t(nominalRate);
    const auto ms = std::int64_t(std::trunc(std::fmod(x * 1000, 1000)));
    const auto scaled = checkedMul(ms, nominal);
    if (!scaled) return {0, 0, 0, 0};
    const std::int64_t frames = std::min(nominal - 1, std::max<std::int64_t>(0, *scaled / 1000));
    const auto whole = TimecodeFields::split(std::int64_t(std::trunc(x)));
    return {whole.hours, whole.minutes, whole.seconds, frames};
}

std::string TimecodeFormatter::string(double time, const std::string& startTimecode, double frameRate) {
    const auto p = parts(time, startTimecode, frameRate);
    return TimecodeLabel{p[0], p[1], p[2], p[3], false}.formatted();
}

} // namespace kadro
