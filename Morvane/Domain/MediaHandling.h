#pragma once
#include "Morvane/CFB/Bytes.h"
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/Domain/AAFEssenceStats.h"
#include "Morvane/Models/CheckStatus.h"
#include "Morvane/ObjectModel/AAFObject.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace morvane {

class SourceMediaSearch;

// The file check's media facts: where the audio lives and whether linked files can be found,
// its bit depth, and the shortest handles around the clips. Nothing here fails.
struct MediaHandling {
    struct Verdict {
        std::string value;
        morvane::CheckStatus status = morvane::CheckStatus::info;
        std::optional<std::string> action;
        std::optional<std::string>
            explanation; // what the value means, where the check's general words do not say it
        bool operator==(const Verdict&) const = default;
    };

    // Locator texts of every mob's descriptor, distinct, first seen first.
    static std::vector<std::string> collectLocatorURLs(const std::vector<AAFObject>& mobs);
    // The same of the essences' descriptors only (every descriptor's when those have none): one per
    // linked file, as the check counts them.
    static std::vector<std::string> linkedFileURLs(const std::vector<AAFObject>& mobs);
    // Where a linked file is: at the path its link names (or that path without its volume name), only by
    // its name where extraction looks for a clip's media beside the AAF, or nowhere. An import that looks
    // at the link's own path finds the first only.
    enum class LinkPlace { atLinkedPath, besideAAF, missing };
    static LinkPlace linkPlace(const std::string& locator,
                               const std::optional<std::filesystem::path>& aafDirectory);
    // The same, the name looked up through `nearAAF` (a search of the folders beside the AAF); none
    // skips that step.
    static LinkPlace linkPlace(const std::string& locator, SourceMediaSearch* nearAAF);
    // Whether a media file is found at all, at its linked path or beside the AAF.
    static bool resolveMediaPath(const std::string& locator, SourceMediaSearch* nearAAF) {
        return linkPlace(locator, nearAAF) != LinkPlace::missing;
    }
    // "Linked — 5 files resolved" only for files at their linked paths; files found by name beside the
    // AAF are said to be ("Linked — 5 files found by name"), with the advice that the import may ask for
    // them.
    static Verdict resolveMediaHandling(std::int64_t embeddedCount,
                                        const std::vector<std::string>& locatorURLs,
                                        const std::optional<std::filesystem::path>& aafDirectory);

    static std::optional<std::int64_t> parseWavBitsPerSample(std::span<const std::uint8_t> bytes);
    static std::optional<std::int64_t> parseAiffBitsPerSample(std::span<const std::uint8_t> bytes);
    static std::optional<std::int64_t> resolveBitDepth(const std::vector<AAFObject>& mobs,
                                                       const AAFEssenceStats& stats);
    // Embedded rates when known, else the descriptors' rates; ascending.
    static std::vector<std::int64_t> resolvedSampleRates(const AAFEssenceStats& stats);

    static std::string detectHandleLength(const std::vector<AAFClipParser::Track>& clipTracks,
                                          const std::vector<AAFObject>& mobs, std::int64_t sampleRate);
};

} // namespace morvane
