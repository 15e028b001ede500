#pragma once
// What one row of the arrangement list shows, taken from its entry.
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArrangeEntry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kadro {

struct MultiAAFEntryRowModel {
    MultiAAFArrangeEntry entry;
    std::int64_t number = 1;                 // 1-based position in the list
    std::optional<std::int64_t> overlapsWith; // the first entry it overlaps

    std::string numberText() const;   // "07", "100"
    std::string name() const { return entry.name; }
    std::string infoLine() const;     // "1.5 MB · 12 tracks · 340 clips"
    std::string durationText() const; // the duration as timecode
    std::string startText() const;    // the start on the arrangement's timeline
    bool isDropFrame() const;         // the AAF's start is a drop-frame label ("01:00:00;00")
    bool countsDropFrame() const;     // its labels are drop-frame: the AAF's or the session's start is
    std::string frameRateText() const;              // "25", "23.976", "29.97", "29.97 DF"
    std::string frameRateTooltip() const;           // "29.970 fps drop-frame"
    std::optional<std::string> overlapText() const; // "Overlaps with AAF 02"

    bool linkEnabled() const { return number > 1; }
    std::string linkSymbol() const;
    std::string linkTooltip() const;
    // The link button is tinted (accent over a faint accent tile) for chained and stacked entries.
    bool linkTinted() const { return linkEnabled() && entry.linkMode != MultiAAFArrangeEntry::LinkMode::manual; }
};

} // namespace kadro
