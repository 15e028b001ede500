/*
 * Gathers audio folders and shortfall sentences over repeated calls of `note`, then joins the
 * sentences when asked.
 */
#include "Kadro2PanelUI/Views/Analysis/AnalysisExtractionNotes.h"

#include <algorithm>

namespace kadro {

void AnalysisExtractionNotes::note(const morvane::AAFSessionPayload& payload, const std::optional<std::string>& file) {
    for (const auto& track : payload.tracks)
        for (const auto& clip : track.clips)
            if (clip.extractedEssencePath) {
                const auto folder = std::filesystem::path(*clip.extractedEssencePath).parent_path();
                // A linear search drops repeats yet keeps the order of arrival, which a sorted set
                // would lose.
                if (std::find(audioFolders_.begin(), audioFolders_.end(), folder) == audioFolders_.end())
                    audioFolders_.push_back(folder);
            }
    // Folders are noted before this return, so an AAF without a shortfall still adds its own.
    if (!payload.extractionShortfall) return;
    shortfalls_.push_back((file ? *file + ": " : std::string()) + payload.extractionShortfall->message);
}

std::optional<std::string> AnalysisExtractionNotes::notice() const {
    if (shortfalls_.empty()) return std::nullopt;
    std::string out;
    for (const auto& line : shortfalls_)
        out += (out.empty() ? "" : " ") + line;
    return out;
}

} // namespace kadro
