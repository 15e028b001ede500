/*
 * Turns an arrangement into the strings of the frame-rate warning, its menu and the import-mode
 * switch. The functions keep no state: each call derives its text from the arguments. Message,
 * menu and menu title take their rate labels from the same helper, so a rate reads alike in all
 * three, apart from the unit.
 */
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFBannerTexts.h"

#include "Kadro2PanelUI/Views/Analysis/AnalysisInfoRows.h"
#include "KadroShared/Core/Utils/Timecode.h"

#include <algorithm>

namespace kadro {
namespace {

std::vector<double> ascendingRates(const MultiAAFArrangement& a) {
    auto rates = a.distinctFrameRates();
    std::sort(rates.begin(), rates.end());
    return rates;
}

// Drop-frame when every entry at `rate` starts on a drop-frame label.
bool dropFrameAt(const MultiAAFArrangement& a, double rate) {
    // Stays false when no entry has this rate, so a fallback rate that matches nothing is not
    // labelled drop-frame. The comparison is exact: 29.97 and 30000/1001 count as different rates.
    bool any = false;
    for (const auto& e : a.entries) {
        if (e.metadata.frameRate != rate) continue;
        if (!Timecode::saysDropFrame(e.metadata.startTimecode)) return false;
        any = true;
    }
    return any;
}

std::string rateText(const MultiAAFArrangement& a, double rate, std::string_view unit = {}) {
    return AnalysisInfoRows::shortRateText(rate, dropFrameAt(a, rate), unit);
}

} // namespace

std::string MultiAAFBannerTexts::modeTitle(MultiAAFImportMode mode) {
    return mode == MultiAAFImportMode::consolidated ? "Consolidated" : "Preserved";
}

std::string MultiAAFBannerTexts::modeHelp(MultiAAFImportMode mode) {
    if (mode == MultiAAFImportMode::consolidated)
        return "All clips are packed onto the fewest shared tracks \u2014 the AAFs stay separated only along the "
               "timeline.";
    return "Each AAF keeps its own block of tracks, exactly as exported \u2014 separated on the timeline and by "
           "tracks.";
}

double MultiAAFBannerTexts::selectedFrameRate(const MultiAAFArrangement& a) {
    // With no chosen and no suggested rate the result is 25, even if no entry runs at 25.
    return a.normalizationTargetFrameRate.value_or(a.suggestedNormalizationFrameRate().value_or(25));
}

std::string MultiAAFBannerTexts::frameRateMessage(const MultiAAFArrangement& a) {
    std::string out = "AAFs with mixed FPS detected: ";
    const auto rates = ascendingRates(a);
    for (std::size_t i = 0; i < rates.size(); ++i) out += (i ? ", " : "") + rateText(a, rates[i]);
    if (a.importMode == MultiAAFImportMode::preserved) return out + ".";
    return out + ". Consolidated shares tracks across frame rates: double-check clip positions after import.";
}

std::string MultiAAFBannerTexts::frameRateMenuTitle(const MultiAAFArrangement& a) {
    return rateText(a, selectedFrameRate(a), " fps");
}

std::vector<MultiAAFBannerTexts::MenuItem> MultiAAFBannerTexts::frameRateMenu(const MultiAAFArrangement& a) {
    const double selected = selectedFrameRate(a);
    std::vector<MenuItem> out;
    for (double rate : ascendingRates(a))
        out.push_back({rate, rateText(a, rate, " fps"), rate == selected});
    return out;
}

} // namespace kadro
