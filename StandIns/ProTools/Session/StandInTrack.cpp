/*
 * Answers questions about track widths from one constant table, found by enumeration value or by
 * channel count, so a width's names and its count come from the same row.
 */
#include "StandIns/ProTools/Session/StandInTrack.h"

#include <algorithm>

namespace standin {

const std::array<StandInTrack::Width, 9>& StandInTrack::widths() {
    // In the enumeration's order; the surround widths are the host's defaults for each channel count.
    static const std::array<Width, 9> table{{
        {Format::mono, 1, "mono", "Mono"},
        {Format::stereo, 2, "stereo", "Stereo"},
        {Format::none, 0, "none", "None"},
        {Format::lcr, 3, "lcr", "LCR"},
        {Format::quad, 4, "quad", "Quad"},
        {Format::fiveZero, 5, "5.0", "5_0"},
        {Format::fiveOne, 6, "5.1", "5_1"},
        {Format::sixOne, 7, "6.1", "6_1"},
        {Format::sevenOne, 8, "7.1", "7_1"},
    }};
    return table;
}

const StandInTrack::Width& StandInTrack::width(Format format) {
    // The enumeration value is the row index, so a Format added or moved without its row would
    // yield another width or make at() throw.
    return widths().at(static_cast<std::size_t>(format));
}

std::optional<StandInTrack::Format> StandInTrack::formatFor(std::int64_t count) {
    const auto& table = widths();
    const auto it =
        std::find_if(table.begin(), table.end(), [count](const Width& w) { return w.channels == count; });
    // A count of 0 does match the none row, so the lower bound is what turns it away.
    if (count < 1 || it == table.end()) return std::nullopt;
    return it->format;
}

std::int64_t StandInTrack::channels() const {
    return std::max<std::int64_t>(width(format).channels, 1);
}

} // namespace standin
