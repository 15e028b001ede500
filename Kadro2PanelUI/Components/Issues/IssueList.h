#pragma once
#include "KadroShared/Models/Jobs/IssueItem.h"

#include <QString>

#include <vector>

namespace kadro {

// The compact table of the tracks and clips an import step or warning concerns: a header, and up to
// eight rows at once in a scroll area (more scroll).
struct IssueList {
    static constexpr int rowHeight = 22;
    static constexpr int visibleRows = 8;
    static constexpr int trackWidth = 160;
    static constexpr int timecodeWidth = 110;
    static constexpr int columnSpacing = 12;
    static constexpr int rowPadding = 12;
    static constexpr int maximumWidth = 720;

    struct Row {
        QString track, clip, timecode;
        bool operator==(const Row&) const = default;
    };

    std::vector<IssueItem> items;

    static Row header() { return {"Track", "Clip", "Timecode"}; }
    // One per item, in order; a missing clip or timecode reads "—".
    std::vector<Row> rows() const;
    int scrollHeight() const;
};

} // namespace kadro
