#include "Kadro2PanelUI/Views/Analysis/AnalysisInfoRows.h"

#include <fmt/format.h>

#include <cmath>

namespace kadro {
namespace {

using InfoRowList = std::vector<AnalysisInfoRows::Row>;

void addInfoRow(InfoRowList& rows, const char* label, const std::optional<std::string>& value) {
    if (value) rows.push_back({label, *value});
}

// Blanks and tabs trimmed from both ends; line breaks stay.
std::string infoTrimmedBlanks(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

} // namespace

std::string AnalysisInfoRows::frameRateText(double fps) {
    const double whole = std::round(fps);
    if (whole == fps && std::abs(whole) < 1e15) return fmt::format("{}", static_cast<long long>(whole));
    return fmt::format("{:.3f}", fps);
}

InfoRowList AnalysisInfoRows::rows(const morvane::AAFSessionPayload& from) {
    InfoRowList rows{{"Sample rate", std::to_string(from.info.sampleRate) + " Hz"}};
    if (from.info.bitDepth) rows.push_back({"Bit depth", std::to_string(*from.info.bitDepth) + "-bit"});
    if (from.info.timelineFPS) rows.push_back({"Frame rate", frameRateText(*from.info.timelineFPS) + " fps"});
    addInfoRow(rows, "Start TC", from.info.timecodeStart);
    addInfoRow(rows, "Duration", from.info.durationTimecode);
    if (const auto& tier1 = from.metadata.tier1) {
        addInfoRow(rows, "Type", tier1->kind);
        addInfoRow(rows, "Media", tier1->mediaStatus);
    }
    if (const auto& tier2 = from.metadata.tier2; tier2 && tier2->sourceSoftware)
        rows.push_back(
            {"Source", infoTrimmedBlanks(*tier2->sourceSoftware + " " + tier2->sourceSoftwareVersion.value_or(""))});
    if (const auto& tier3 = from.metadata.tier3) {
        addInfoRow(rows, "Format", tier3->versionFormat);
        addInfoRow(rows, "Created", tier3->creationDate);
    }
    if (const auto& summary = from.summary) {
        if (summary->totalAudioTracks) rows.push_back({"Audio tracks", std::to_string(*summary->totalAudioTracks)});
        if (summary->totalClips) rows.push_back({"Clips", std::to_string(*summary->totalClips)});
    }
    return rows;
}

InfoRowList AnalysisInfoRows::rows(const ProToolsSessionMapper::Summary& from) {
    InfoRowList rows{{"Sample rate", std::to_string(from.sampleRate) + " Hz"}};
    if (from.bitDepth) rows.push_back({"Bit depth", std::to_string(*from.bitDepth) + "-bit"});
    rows.push_back({"Audio tracks", std::to_string(from.trackCount)});
    rows.push_back({"Clips", std::to_string(from.clipCount)});
    return rows;
}

} // namespace kadro
