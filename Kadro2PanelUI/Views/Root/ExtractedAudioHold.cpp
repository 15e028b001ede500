#include "Kadro2PanelUI/Views/Root/ExtractedAudioHold.h"

#include "Kadro2PanelUI/Views/Analysis/SessionAnalysis.h"

namespace kadro {

std::vector<std::filesystem::path> ExtractedAudioHold::needed(const SessionAnalysis* analysis, bool jobEnded) {
    if (!analysis || jobEnded) return {};
    return analysis->extraction().audioFolders();
}

void ExtractedAudioHold::review(const std::vector<std::filesystem::path>& needed) {
    std::set<std::filesystem::path> now(needed.begin(), needed.end());
    std::vector<std::filesystem::path> gone;
    for (const auto& folder : held_)
        if (!now.contains(folder)) gone.push_back(folder);
    held_ = std::move(now);
    if (!gone.empty() && release_) release_(std::move(gone));
}

} // namespace kadro
