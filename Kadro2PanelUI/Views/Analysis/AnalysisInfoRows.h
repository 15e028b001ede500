#pragma once
// The facts rows of an analysis: an AAF's session payload or a Pro Tools session's summary as label and
// value pairs, and the frame-rate text.
#include "Kadro2PanelUI/Core/PTX/ProToolsSessionMapper.h"
#include "Morvane/Models/AAFSessionPayload.h"

#include <string>
#include <vector>

namespace kadro {

class AnalysisInfoRows {
public:
    struct Row {
        std::string label;
        std::string value;
        bool operator==(const Row&) const = default;
    };

    // Sample rate first; every other row only when the payload has its value.
    static std::vector<Row> rows(const morvane::AAFSessionPayload& from);
    static std::vector<Row> rows(const ProToolsSessionMapper::Summary& from);

    // A whole rate without decimals (25), any other with three (29.970, 23.976).
    static std::string frameRateText(double fps);
};

} // namespace kadro
