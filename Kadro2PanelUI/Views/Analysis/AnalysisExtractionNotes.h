#pragma once
// What an analysis's extractions left behind: the folders of the extracted audio, in the order they came,
// and each AAF's shortfall as a sentence.
#include "Morvane/Models/AAFSessionPayload.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class AnalysisExtractionNotes {
public:
    // Notes an extracted AAF's audio folders and shortfall, named by `file` when several AAFs are read.
    void note(const morvane::AAFSessionPayload& payload, const std::optional<std::string>& file);

    const std::vector<std::filesystem::path>& audioFolders() const { return audioFolders_; }
    // The clips an extraction left without audio and why, one sentence per AAF; none when all have it.
    std::optional<std::string> notice() const;

private:
    std::vector<std::string> shortfalls_;
    std::vector<std::filesystem::path> audioFolders_;
};

} // namespace kadro
