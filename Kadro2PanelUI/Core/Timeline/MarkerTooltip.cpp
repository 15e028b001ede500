/*
 * Builds a comment marker's tooltip rows in display order, with the timecode from MarkerTimecode
 * and the marker type spaced into words.
 */
#include "Kadro2PanelUI/Core/Timeline/MarkerTooltip.h"

#include "Kadro2PanelUI/Core/Timeline/MarkerTimecode.h"

#include <algorithm>
#include <fmt/format.h>

namespace kadro {

namespace {

// "CommentMarker" reads "Comment Marker"; blanks and tabs trimmed at both ends.
std::string typeText(std::string kind) {
    // The inserted blank pushes the six-letter word one place on, so the search resumes at + 7,
    // just past it; resuming earlier would find the same word for ever. A kind that is just
    // "Marker" gains a leading blank, which the trim below removes.
    for (std::size_t at = kind.find("Marker"); at != std::string::npos; at = kind.find("Marker", at + 7))
        kind.insert(at, 1, ' ');
    const auto first = kind.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return kind.substr(first, kind.find_last_not_of(" \t") - first + 1);
}

} // namespace

MarkerTooltip MarkerTooltip::comment(const Marker& marker, const std::string& startTimecode, std::int64_t sampleRate,
                                     double frameRate) {
    std::vector<Row> rows;
    if (!marker.comment.empty()) rows.push_back({"Comment", marker.comment});
    rows.push_back({"Timecode", MarkerTimecode::string(marker.positionSamples, startTimecode, sampleRate, frameRate)});
    // A sample rate below 1 counts as 1, so the division is defined.
    const double seconds = double(marker.positionSamples) / double(std::max<std::int64_t>(sampleRate, 1));
    rows.push_back({"Position", fmt::format("{:.3f} s", seconds)}); // never the locale's decimal comma
    rows.push_back({"Sample", std::to_string(marker.positionSamples)});
    rows.push_back({"Type", typeText(marker.kind.rawValue)});
    return {Style::comment, "Marker", 0xFFE8C840, std::nullopt, std::move(rows)};
}

} // namespace kadro
