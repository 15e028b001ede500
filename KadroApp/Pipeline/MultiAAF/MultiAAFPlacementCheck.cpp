/*
 * Turns the session's timecode-rate text into a frame rate, and words the error for an import that
 * brought in no tracks.
 */
#include "KadroApp/Pipeline/MultiAAF/MultiAAFPlacementCheck.h"

#include "KadroShared/Core/Utils/RegularExpression.h"

#include <array>
#include <utility>

namespace kadro {
namespace {

// Tried in order: the first prefix of the text's digits wins.
constexpr std::array<std::pair<const char*, double>, 14> sessionRates{{{"11988", 119.88},
                                                                       {"5994", 59.94},
                                                                       {"4795", 47.952},
                                                                       {"23976", 24000.0 / 1001},
                                                                       {"2997", 30000.0 / 1001},
                                                                       {"120", 120},
                                                                       {"100", 100},
                                                                       {"60", 60},
                                                                       {"50", 50},
                                                                       {"48", 48},
                                                                       {"30", 30},
                                                                       {"25", 25},
                                                                       {"24", 24},
                                                                       {"23", 24000.0 / 1001}}};

} // namespace

// Keeps just the digits, so the decimal point and unit do not matter: "29.97 fps" becomes "2997"
// and matches 30000/1001. Digits after the matched prefix are ignored, which is how "23.98", read
// as "2398", reaches the short "23" entry and gets 24000/1001. Text without digits gives no rate.
std::optional<MultiAAFPlacementCheck::FrameRate>
MultiAAFPlacementCheck::sessionFrameRate(const std::string& text) {
    // Static, so the pattern is built once. "drop" counts anywhere in the text but "df" only at
    // its end, in either letter case.
    static const RegularExpression dropFrame("drop|df$", RegularExpression::caseInsensitive);
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    for (const auto& [prefix, fps] : sessionRates)
        if (digits.starts_with(prefix)) return FrameRate::of(fps, dropFrame.contains(text));
    return std::nullopt;
}

// "/jobs/Reel 1.aaf" is shown as "Reel 1.aaf"; a name without a slash is shown whole. Only the
// forward slash separates.
std::string MultiAAFPlacementCheck::noTracksMessage(const std::string& entryName) {
    const auto slash = entryName.rfind('/');
    const std::string name = slash == std::string::npos ? entryName : entryName.substr(slash + 1);
    return "\"" + name +
           "\" imported no tracks into Pro Tools. Restart Pro Tools and try again — after a failed import "
           "Pro "
           "Tools can silently refuse further imports until restarted.";
}

} // namespace kadro
