#pragma once
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/Domain/MobReferenceMaps.h"
#include "Morvane/Session/EssenceContext.h"
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

// Chooses the extracted file that plays a mob. Shared by the session document and the extractor.
struct ClipEssence {
    // The file that plays a clip: its merged file, its channel's file, then its mob's file.
    static std::optional<std::filesystem::path> resolve(const AAFClipParser::Clip& clip, std::int64_t trackIndex,
                                                        std::int64_t clipIndex, const EssenceContext& essence);

    // The file for mob `mobID`: its own entry, its file mob's entry, then the files of mobs that
    // share its file mob, then files of mobs whose ID shares its first 20 bytes. Guesses are only
    // tried when no exact entry exists. `neededSamples` is the end of the used source range.
    static std::optional<std::filesystem::path> lookupMob(const std::string& mobID, std::int64_t neededSamples,
                                                          const EssenceContext::EssenceMap& essenceMap,
                                                          const MobReferenceMaps& refs);

    // Among candidates: one alone as is; else the smallest regular file holding `neededSamples`
    // at 3 bytes per sample plus a 44-byte header, else the largest non-empty one, else nothing.
    static std::optional<std::filesystem::path> pickBestEssence(const std::vector<std::filesystem::path>& candidates,
                                                                std::int64_t neededSamples);

    // The size of a regular file; 0 for anything else or when it cannot be read.
    static std::uint64_t regularFileSize(const std::filesystem::path& path);
};

} // namespace morvane
