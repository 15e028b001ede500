/*
 * Classes the lines of a track listing one by one, carrying the track's name and whether its table
 * has begun from call to call, so lines must come in file order. A track name line closes the
 * table and a heading opens it. The name is a view into the line read, whose text must outlive it.
 */
#include "NorviProToolsKit/SessionText/SessionTrackBlock.h"

namespace norvi::protools {

using Reader = SessionTextReader;

SessionTrackBlock::Line SessionTrackBlock::read(std::string_view line) {
    const auto trimmed = Reader::trimmed(line, trim_);
    if (trimmed.empty()) return Line::blank;
    if (trimmed.starts_with(trackNameLabel)) {
        name_ = Reader::trimmed(trimmed.substr(trackNameLabel.size()), trim_);
        inTable_ = false;
        return Line::trackName;
    }
    // Only before the table does a colon mark a label; in a row it may belong to a timecode.
    if (!inTable_ && trimmed.find(':') != std::string_view::npos) return Line::label;
    if (isHeading(line, trimmed)) {
        inTable_ = true;
        return Line::heading;
    }
    return inTable_ ? Line::row : Line::label;
}

bool SessionTrackBlock::isHeading(std::string_view line, std::string_view trimmed) {
    const auto first = static_cast<unsigned char>(trimmed.front());
    // A cheap refusal before the key is built. Bytes outside ASCII go on to the key, which drops
    // white space that the trim may have left.
    if (first < 0x80 && first != 'C' && first != 'c' && !(first >= '\t' && first <= '\r')) return false;
    return Reader::LineKey(line).view().starts_with("CHANNEL");
}

SessionTrackBlock::Cells::Cells(std::string_view line)
    : line_(line), tabCount_(Reader::tabsInto(line, tabs_)) {}

} // namespace norvi::protools
