#pragma once
// The facts rows of an analysis: an AAF's session payload or a Pro Tools session's summary as label and
// value pairs, and the frame-rate text.
#include "Kadro2PanelUI/Core/PTX/ProToolsSessionMapper.h"
#include "Morvane/Models/AAFCheckResult.h"
#include "Morvane/Models/AAFSessionPayload.h"

#include <string>
#include <string_view>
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

    // Whether the AAF's timecode numbers its frames drop-frame.
    static bool isDropFrame(const morvane::AAFSessionPayload& from);
    // The AAF's exact frame rate (its timeline's clock), 0 when unknown.
    static double frameRate(const morvane::AAFSessionPayload& from);
    // The same of a timeline rate `fps` counted as nominal frames (FrameRate::ofNominal: a whole one that
    // counts drop-frame runs at 1000/1001 of it); `fps` itself when no rate reads from it.
    static double frameRate(double fps, bool dropFrame);
    // A whole rate without decimals (25), any other with three (29.970, 23.976).
    static std::string frameRateText(double fps);
    // The narrow label of a timeline rate `fps`: no trailing zeros, " DF" after a drop-frame one ("25",
    // "23.976", "29.97 DF"); `unit` goes between the rate and the mark ("29.97 fps DF").
    static std::string shortRateText(double fps, bool dropFrame, std::string_view unit = {});

    // The check in the reading of `rows`, so that the panel, its issues and the report tell one value of a
    // fact: the rows' sample rate, bit depth and frame rate in the check's entries of those facts (their
    // verdicts stay the check's), and the rows first in its file information, in place of the entries that
    // tell the same facts.
    static morvane::AAFCheckResult inReadingOf(morvane::AAFCheckResult check, const std::vector<Row>& rows);
};

} // namespace kadro
