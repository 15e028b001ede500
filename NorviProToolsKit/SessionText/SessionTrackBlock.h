#pragma once
// The grammar of a track in the session text's track listing, for both of its readers: a
// "TRACK NAME:" line opens the track; the lines before its table are its labels ("COMMENTS:", ...); the
// heading whose key starts with CHANNEL opens the table of event rows, every other line after it being a
// row; blank lines part one channel's rows from the next one's, which stay with the track. A row's cells
// are channel, event, clip name, start, end and duration, then the timestamp and state or the state
// alone. Each reader keeps its own trim and makes its own records of what the grammar finds.
#include "NorviProToolsKit/SessionText/SessionTextReader.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace norvi::protools {

class SessionTrackBlock {
public:
    enum class Line { trackName, label, heading, row, blank };
    enum Cell : std::size_t { channel, event, clipName, start, end, duration, timestampOrState, lastState };

    static constexpr std::string_view trackNameLabel = "TRACK NAME:";

    // `inTable` for the rows of a further channel of a track already read.
    explicit SessionTrackBlock(SessionTextReader::Trim trim, bool inTable = false)
        : trim_(trim), inTable_(inTable) {}

    // What the line is after the lines read before it; a track name line opens a track and its table
    // is yet to come.
    Line read(std::string_view line);
    // The name of the last track name line read: the text after its label, trimmed.
    std::string_view name() const { return name_; }
    // Starts again, as at a section title.
    void reset() { *this = SessionTrackBlock(trim_); }

    // The tab-separated cells of a row line, as views of it (untrimmed); only the first eight are told
    // apart.
    class Cells {
    public:
        explicit Cells(std::string_view line);
        // The line's cells, counted up to nine (a ninth holds the rest of the line).
        std::size_t count() const { return tabCount_ + 1; }
        // Where cell `at` (below eight, and below count()) starts and ends in the line.
        std::size_t from(std::size_t at) const { return at == 0 ? 0 : tabs_[at - 1] + 1; }
        std::size_t to(std::size_t at) const { return at < tabCount_ ? tabs_[at] : line_.size(); }
        std::string_view operator[](std::size_t at) const {
            return line_.substr(from(at), to(at) - from(at));
        }

    private:
        std::string_view line_;
        std::array<std::size_t, 8> tabs_;
        std::size_t tabCount_ = 0;
    };

private:
    // Whether the line's key starts with the heading's "CHANNEL"; an ASCII first letter other than C
    // tells it without making the key.
    static bool isHeading(std::string_view line, std::string_view trimmed);

    SessionTextReader::Trim trim_;
    bool inTable_ = false;
    std::string_view name_;
};

} // namespace norvi::protools
