/*
 * Reads a payload or a session summary into label and value rows, and rewrites a check so that it
 * repeats those rows. The labels double as keys: `inReadingOf` finds the sample rate, bit depth
 * and frame rate rows by their exact text. A label changed in `rows` must therefore change in the
 * map there too, or the check silently keeps its own value.
 */
#include "Kadro2PanelUI/Views/Analysis/AnalysisInfoRows.h"

#include "Morvane/Checks/AAFCheckBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace kadro {
namespace {

using InfoRowList = std::vector<AnalysisInfoRows::Row>;

void addInfoRow(InfoRowList& rows, const char* label, const std::optional<std::string>& value) {
    if (value) rows.push_back({label, *value});
}

// Blanks and tabs trimmed from both ends; line breaks stay.
std::string infoTrimmedBlanks(const std::string& text) {
    // Text of blanks alone has no first character to find and must return here, since substr would
    // throw on npos.
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// A nominal 30 counted drop-frame runs at 30000/1001 and reads "29.970 fps drop-frame"; a plain 25
// reads "25 fps".
std::string frameRateLine(const morvane::AAFSessionPayload& from) {
    return AnalysisInfoRows::frameRateText(AnalysisInfoRows::frameRate(from)) + " fps" +
           (AnalysisInfoRows::isDropFrame(from) ? " drop-frame" : "");
}

// The composition's length, which its End TC is the Start TC plus (counted to the nearest frame, as
// another reader counts it); the session's truncated duration only without one.
std::optional<std::string> durationLine(const morvane::AAFSessionPayload& from) {
    const auto& tier3 = from.metadata.tier3;
    return tier3 && tier3->compositionLength ? tier3->compositionLength : from.info.durationTimecode;
}

// The clips the session shows, and the AAF's own clips when they are more (cross-faded or stitched pieces).
std::string clipsValue(std::int64_t clips, std::optional<std::int64_t> pieces) {
    // Without a piece count the clip count stands in for it, so the builder is given two equal
    // numbers.
    const auto joined = morvane::AAFCheckBuilder::joinedFrom(clips, pieces.value_or(clips));
    return std::to_string(clips) + (joined.empty() ? "" : " (" + joined + ")");
}

} // namespace

std::string AnalysisInfoRows::frameRateText(double fps) {
    const double whole = std::round(fps);
    // The bound keeps the cast to long long in range. Infinity equals its own rounding but fails
    // the bound, and NaN fails the comparison, so both take the decimal format.
    if (whole == fps && std::abs(whole) < 1e15) return fmt::format("{}", static_cast<long long>(whole));
    return fmt::format("{:.3f}", fps);
}

std::string AnalysisInfoRows::shortRateText(double fps, bool dropFrame, std::string_view unit) {
    const double real = frameRate(fps, dropFrame);
    // Only whole rates go through `frameRateText`, which would give a fractional one three
    // decimals and so a trailing zero, as in "29.970".
    const auto rate = real == std::round(real) ? frameRateText(real) : morvane::AAFCheckBuilder::rateLabel(real);
    return rate + std::string(unit) + (dropFrame ? " DF" : "");
}

bool AnalysisInfoRows::isDropFrame(const morvane::AAFSessionPayload& from) {
    return from.isDropFrame();
}

double AnalysisInfoRows::frameRate(const morvane::AAFSessionPayload& from) {
    // An absent timeline rate goes in as 0, and comes back as 0 because the fallback returns the
    // number it was given.
    return frameRate(from.info.timelineFPS.value_or(0), isDropFrame(from));
}

double AnalysisInfoRows::frameRate(double fps, bool dropFrame) {
    const auto rate = FrameRate::ofNominal(fps, dropFrame);
    return rate ? rate->value() : fps;
}

// The sample rate row is unconditional, so the list is never empty. `inReadingOf` relies on this
// and takes an empty list to mean that no facts were read.
InfoRowList AnalysisInfoRows::rows(const morvane::AAFSessionPayload& from) {
    InfoRowList rows{{"Sample rate", std::to_string(from.info.sampleRate) + " Hz"}};
    if (from.info.bitDepth) rows.push_back({"Bit depth", std::to_string(*from.info.bitDepth) + "\u2011bit"});
    if (from.info.timelineFPS) rows.push_back({"Frame rate", frameRateLine(from)});
    addInfoRow(rows, "Start TC", from.info.timecodeStart);
    addInfoRow(rows, "Duration", durationLine(from));
    if (const auto& tier1 = from.metadata.tier1) {
        addInfoRow(rows, "Type", tier1->kind);
        addInfoRow(rows, "Media", tier1->mediaStatus);
    }
    // The version is joined with a blank even when absent, and the trim removes what is left over:
    // "App" without a version stays "App", not "App ".
    if (const auto& tier2 = from.metadata.tier2; tier2 && tier2->sourceSoftware)
        rows.push_back(
            {"Source", infoTrimmedBlanks(*tier2->sourceSoftware + " " + tier2->sourceSoftwareVersion.value_or(""))});
    if (const auto& tier3 = from.metadata.tier3) {
        addInfoRow(rows, "Format", tier3->versionFormat);
        addInfoRow(rows, "Created", tier3->creationDate);
    }
    if (const auto& summary = from.summary) {
        if (summary->totalAudioTracks) rows.push_back({"Audio tracks", std::to_string(*summary->totalAudioTracks)});
        if (summary->totalClips) rows.push_back({"Clips", clipsValue(*summary->totalClips, summary->totalClipPieces)});
    }
    return rows;
}

morvane::AAFCheckResult AnalysisInfoRows::inReadingOf(morvane::AAFCheckResult check, const std::vector<Row>& rows) {
    // Without rows the check must pass unchanged, as the steps below would drop the file entries
    // in `told` and put nothing in their place.
    if (rows.empty()) return check;
    // Points into `rows`, or is null when no row has the label; the entry then keeps the check's
    // own value.
    const auto shown = [&rows](const std::string& label) -> const Row* {
        const auto found = std::find_if(rows.begin(), rows.end(), [&label](const Row& r) { return r.label == label; });
        return found == rows.end() ? nullptr : &*found;
    };
    // Check keys on the left, row labels on the right. Only an entry's value is overwritten, never
    // its status.
    static const std::map<std::string, std::string> sharedFacts{
        {"sample_rate", "Sample rate"}, {"bit_depth", "Bit depth"}, {"frame_rate", "Frame rate"}};
    for (auto* entries : {&check.summary, &check.advisory})
        for (auto& entry : *entries)
            if (const auto fact = sharedFacts.find(entry.key); fact != sharedFacts.end())
                if (const auto* row = shown(fact->second)) entry.value = row->value;
    // The check's file entries that tell a fact the rows tell too.
    static const std::set<std::string> told{"source_software", "created",     "composition_length",
                                            "audio_tracks",    "media_files", "aaf_version"};
    // Built as a separate list so that the rows come first and the check's remaining entries
    // follow in their old order. The "shown_" prefix keeps the rows' keys apart from the check's.
    std::vector<morvane::CheckEntry> fileInfo;
    for (const auto& row : rows)
        fileInfo.push_back({"shown_" + row.label, row.label, row.value, morvane::CheckStatus::info, false,
                            std::nullopt, std::nullopt});
    // Entries are moved out of the old list, which is replaced as a whole right after the loop.
    for (auto& entry : check.fileInfo)
        if (!told.contains(entry.key)) fileInfo.push_back(std::move(entry));
    check.fileInfo = std::move(fileInfo);
    return check;
}

// Uses the same labels as the AAF rows, so the lookup by label works for either source. The track
// and clip counts are plain values here and always get a row.
InfoRowList AnalysisInfoRows::rows(const ProToolsSessionMapper::Summary& from) {
    InfoRowList rows{{"Sample rate", std::to_string(from.sampleRate) + " Hz"}};
    if (from.bitDepth) rows.push_back({"Bit depth", std::to_string(*from.bitDepth) + "\u2011bit"});
    rows.push_back({"Audio tracks", std::to_string(from.trackCount)});
    rows.push_back({"Clips", std::to_string(from.clipCount)});
    return rows;
}

} // namespace kadro
