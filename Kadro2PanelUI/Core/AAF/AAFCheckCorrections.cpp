/*
 * Rewrites a finished check with values read from the session payload, choosing rows by their key.
 * The entry point sends the summary through one corrector row by row, and hands the file
 * information and advisory lists to a helper each. All of them work on copies, so the result
 * passed in stays unchanged. Summary rows with other keys pass through as they came, and so does a
 * row whose payload value is missing.
 */
#include "Kadro2PanelUI/Core/AAF/AAFCheckCorrections.h"

#include <fmt/format.h>

#include <algorithm>
#include <regex>

namespace kadro {
namespace {

using morvane::AAFCheckResult;
using morvane::AAFSessionPayload;
using morvane::CheckEntry;
using morvane::CheckStatus;

// The backward search stops at the first non-blank character, so an all-blank text gives an empty
// string and not an inverted range.
std::string correctionTrimmed(const std::string& text) {
    const auto isSpace = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    auto begin = std::find_if_not(text.begin(), text.end(), isSpace);
    auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), isSpace).base();
    return std::string(begin, end);
}

// None means that the depth decides nothing: with 20, for instance, the row keeps the status the
// check gave it.
std::optional<CheckStatus> bitDepthStatus(std::int64_t depth) {
    if (depth == 24) return CheckStatus::pass;
    if (depth == 16 || depth == 32) return CheckStatus::warn;
    return std::nullopt;
}

CheckEntry correctedEntry(CheckEntry entry, const AAFSessionPayload& info) {
    const auto& tier1 = info.metadata.tier1;
    if (entry.key == "frame_rate") {
        const auto display = AAFCheckCorrections::videoRateDisplay(tier1 ? tier1->videoRate : std::nullopt);
        // Label and value change together or not at all, so a payload without a usable rate leaves
        // the check's own wording.
        if (display && !display->empty()) {
            entry.label = "Video rate";
            entry.value = *display;
        }
    } else if (entry.key == "edit_rate_vs_picture") {
        entry.value = AAFCheckCorrections::withoutDropFrameWords(entry.value);
    } else if (entry.key == "bit_depth" && info.info.bitDepth) {
        entry.value = std::to_string(*info.info.bitDepth) + "\u2011bit"; // a hyphen no line breaks at
        entry.status = bitDepthStatus(*info.info.bitDepth).value_or(entry.status);
    }
    return entry;
}

CheckEntry correctionTimecodeRow(std::string key, std::string label, std::string value) {
    CheckEntry row;
    row.key = std::move(key);
    row.label = std::move(label);
    row.value = std::move(value);
    row.status = CheckStatus::info;
    return row;
}

std::vector<CheckEntry> correctedFileInfo(const std::vector<CheckEntry>& fileInfo,
                                          const std::optional<AAFSessionPayload::Tier1>& tier1) {
    std::vector<CheckEntry> kept;
    // The check's start and end rows are dropped first, which leaves the payload as their only
    // source: no key appears twice, and a timecode the payload lacks loses its row.
    std::copy_if(fileInfo.begin(), fileInfo.end(), std::back_inserter(kept),
                 [](const CheckEntry& e) { return e.key != "aaf_start" && e.key != "aaf_end"; });
    std::vector<CheckEntry> rows;
    if (tier1 && tier1->start) rows.push_back(correctionTimecodeRow("aaf_start", "Start TC", *tier1->start));
    if (tier1 && tier1->end) rows.push_back(correctionTimecodeRow("aaf_end", "End TC", *tier1->end));
    auto at = std::find_if(kept.begin(), kept.end(), [](const CheckEntry& e) { return e.key == "composition_length"; });
    // The new rows go right after the composition length, start before end, or at the end of the
    // list when there is no such row.
    kept.insert(at == kept.end() ? kept.end() : std::next(at), rows.begin(), rows.end());
    return kept;
}

std::vector<CheckEntry> correctedAdvisory(std::vector<CheckEntry> advisory,
                                          const std::optional<AAFSessionPayload::Tier1>& tier1) {
    // An absent start compares unequal to the text, so only a start that is present and spelled
    // exactly so counts as zero.
    const bool zeroStart = tier1 && tier1->start == "00:00:00:00";
    const bool present = std::any_of(advisory.begin(), advisory.end(),
                                     [](const CheckEntry& e) { return e.key == "start_tc_zero"; });
    // A row the check already carries wins, with its own wording and status.
    if (!zeroStart || present) return advisory;
    CheckEntry row;
    row.key = "start_tc_zero";
    row.label = "Start timecode at zero";
    row.value = "00:00:00:00";
    row.status = CheckStatus::warn;
    row.explanation = "AAF starts at 00:00:00:00. Professional sessions usually start at 01:00:00:00. Verify that "
                      "the picture reference was honoured when this AAF was exported.";
    advisory.push_back(std::move(row));
    return advisory;
}

} // namespace

std::string AAFCheckCorrections::withoutDropFrameWords(const std::string& text) {
    // The longer "drop-frame" must stand before the bare "drop": the first alternative that fits
    // is taken, and "drop" alone would leave "-frame" behind. With "29.97 (30 drop)" the result is
    // "29.97 (30)".
    static const std::regex dropWords(R"(\s*(non[-\s]?drop|drop[-\s]?frame|drop)\b)",
                                      std::regex::ECMAScript | std::regex::icase);
    static const std::regex blankBeforeParen(R"(\s+\))");
    return correctionTrimmed(std::regex_replace(std::regex_replace(text, dropWords, ""), blankBeforeParen, ")"));
}

std::optional<std::string> AAFCheckCorrections::videoRateDisplay(const std::optional<AAFSessionPayload::Rate>& rate) {
    if (!rate) return std::nullopt;
    if (rate->fps) {
        // Three decimals, then the trailing zeros and a bare point go: 23.976 stays "23.976",
        // 29.970 becomes "29.97" and 25 becomes "25". The point stops the loop, so the zero of 30
        // survives.
        auto text = fmt::format("{:.3f}", *rate->fps);
        while (text.ends_with('0')) text.pop_back();
        if (text.ends_with('.')) text.pop_back();
        return text + " fps";
    }
    if (rate->label) return withoutDropFrameWords(*rate->label);
    return std::nullopt;
}

AAFCheckResult AAFCheckCorrections::applied(const AAFCheckResult& to, const AAFSessionPayload& info) {
    AAFCheckResult out;
    // The result is built from a blank one, so a field that is not assigned here would come out
    // with its default.
    out.overall = to.overall;
    for (const auto& entry : to.summary) out.summary.push_back(correctedEntry(entry, info));
    out.fileInfo = correctedFileInfo(to.fileInfo, info.metadata.tier1);
    out.advisory = correctedAdvisory(to.advisory, info.metadata.tier1);
    return out;
}

} // namespace kadro
