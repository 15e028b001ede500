#pragma once
// A file check corrected with the facts of the AAF's session payload (picture rate, start and end
// timecode, bit depth), before it is shown or printed. Pure.
#include "Morvane/Models/AAFCheckResult.h"
#include "Morvane/Models/AAFSessionPayload.h"

#include <optional>
#include <string>

namespace kadro {

class AAFCheckCorrections {
public:
    AAFCheckCorrections() = delete;

    // The overall result is copied; the summary, file information and advisory rows are rewritten.
    static morvane::AAFCheckResult applied(const morvane::AAFCheckResult& to, const morvane::AAFSessionPayload& info);
    // "23.976 fps" from a rate's fps, else its label without drop-frame words; none without either.
    static std::optional<std::string> videoRateDisplay(const std::optional<morvane::AAFSessionPayload::Rate>& rate);
    // The text without drop-frame words and without a blank before ")", trimmed.
    static std::string withoutDropFrameWords(const std::string& text);
};

} // namespace kadro
