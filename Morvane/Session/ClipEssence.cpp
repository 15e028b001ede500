/*
 * Finds the media file for a clip, going from the most specific source to the loosest. resolve
 * tries a merged file for the clip's position, then the channel's mob, then the clip's own mob
 * through lookupMob. That falls back from exact entries to mobs sharing a file mob, then to
 * similar keys, and file sizes decide between several candidates. Throughout, an absent map entry
 * lets the search go on, while an empty path found by an exact lookup ends it.
 */
#include "Morvane/Session/ClipEssence.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include <limits>
#include <system_error>

namespace morvane {

namespace {

using Path = std::filesystem::path;

std::optional<Path> entry(const EssenceContext::EssenceMap& essenceMap, const std::string& mobID) {
    const auto found = essenceMap.find(mobID);
    if (found == essenceMap.end()) return std::nullopt;
    return found->second;
}

// The mob's own file, else its file mob's.
std::optional<Path> exactEntry(const std::string& mobID, const EssenceContext::EssenceMap& essenceMap,
                               const MobReferenceMaps& refs) {
    // An empty path still counts as found here, so the file mob is not asked and the caller sees
    // that the media could not be written.
    if (auto own = entry(essenceMap, mobID)) return own;
    const auto fileMob = refs.fileMobByMob.find(mobID);
    if (fileMob != refs.fileMobByMob.end()) return entry(essenceMap, fileMob->second);
    return std::nullopt;
}

// The sum of a clip's source offset and length; a corrupt clip that overflows needs everything.
std::int64_t neededLength(const AAFClipParser::Clip& clip) {
    return kadro::checkedAdd(clip.sourceIn, clip.duration).value_or(std::numeric_limits<std::int64_t>::max());
}

} // namespace

std::optional<Path> ClipEssence::lookupMob(const std::string& mobID, std::int64_t neededSamples,
                                           const EssenceContext::EssenceMap& essenceMap, const MobReferenceMaps& refs) {
    // An empty entry is media whose file could not be written: nothing stands in for it.
    if (auto exact = exactEntry(mobID, essenceMap, refs)) return exact->empty() ? std::nullopt : exact;
    // Mobs that share a file mob with this one may stand in for it; members without an entry add
    // nothing.
    std::vector<Path> candidates;
    for (const auto& [fileMob, members] : refs.mobsByFileMob) {
        if (!members.contains(mobID)) continue;
        for (const auto& member : members)
            if (auto file = entry(essenceMap, member)) candidates.push_back(std::move(*file));
    }
    // The prefix search runs only when no related mob has an entry.
    if (!candidates.empty()) return pickBestEssence(candidates, neededSamples);
    constexpr std::size_t prefixLength = 40;
    if (mobID.size() < prefixLength) return std::nullopt;
    const std::string_view prefix(mobID.data(), prefixLength);
    for (const auto& [key, file] : essenceMap)
        if (key.starts_with(prefix)) candidates.push_back(file);
    return pickBestEssence(candidates, neededSamples);
}

// Takes the smallest file that is large enough, else the largest non-empty one. For 48000 samples
// the minimum is 144044 bytes: of files of 100000, 150000 and 300000 bytes the second wins. For
// 200000 samples it is 600044, none passes, and the third wins.
std::optional<Path> ClipEssence::pickBestEssence(const std::vector<Path>& candidates, std::int64_t neededSamples) {
    if (candidates.empty()) return std::nullopt;
    // A lone candidate is taken without reading its size.
    if (candidates.size() == 1) return candidates.front();
    // needed × 3 + 44, saturating: a corrupt length lets no candidate pass the first pass.
    const auto needed = static_cast<std::uint64_t>(std::max<std::int64_t>(neededSamples, 0));
    const auto tripled = kadro::checkedMul(needed, std::uint64_t{3});
    const std::uint64_t minimum =
        (tripled ? kadro::checked(kadro::CheckedOperation::add, *tripled, std::uint64_t{44}) : std::nullopt)
            .value_or(std::numeric_limits<std::uint64_t>::max());
    std::vector<std::uint64_t> sizes;
    // Sizes are read once and stay parallel to candidates, so an index into one serves the other.
    for (const auto& path : candidates) sizes.push_back(regularFileSize(path));
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i] >= minimum && (!best || sizes[i] < sizes[*best])) best = i;
    // Size 0 stands for an unusable file and is skipped. The strict comparisons in both passes
    // keep the earlier candidate on a tie.
    if (!best) {
        for (std::size_t i = 0; i < sizes.size(); ++i)
            if (sizes[i] > 0 && (!best || sizes[i] > sizes[*best])) best = i;
    }
    if (!best) return std::nullopt;
    return candidates[*best];
}

std::uint64_t ClipEssence::regularFileSize(const Path& path) {
    // The error-code overloads report failures here instead of throwing, so a missing or
    // unreadable path becomes 0.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return 0;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

std::optional<Path> ClipEssence::resolve(const AAFClipParser::Clip& clip, std::int64_t trackIndex,
                                         std::int64_t clipIndex, const EssenceContext& essence) {
    const auto merged = essence.mergedFiles.find(TrackClip{trackIndex, clipIndex});
    if (merged != essence.mergedFiles.end()) return merged->second;
    // Only exact entries count for the channel's mob; without one the search moves on to the
    // clip's mob rather than to related files.
    if (clip.channelMobID)
        if (auto channelFile = exactEntry(*clip.channelMobID, essence.essenceMap, essence.refs))
            return channelFile->empty() ? std::nullopt : channelFile;
    if (!clip.mobID) return std::nullopt;
    return ClipEssence::lookupMob(*clip.mobID, neededLength(clip), essence.essenceMap, essence.refs);
}

} // namespace morvane
