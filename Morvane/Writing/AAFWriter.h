#pragma once
#include "Morvane/CFB/CFBFile.h"
#include "Morvane/ObjectModel/AAFFile.h"
#include "Morvane/Writing/AAFWriteError.h"
#include "Morvane/Writing/StreamPatcher.h"
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

// Writes renamed and timecode-shifted copies of an AAF by patching a byte copy in place. The
// source is only read; the copy is built under a temporary name and renamed to the destination
// only after it has been verified.
class AAFWriter {
public:
    using WriteError = AAFWriteError;

    struct RenameResult {
        std::int64_t renamed = 0;
        std::int64_t timecodeComponentsShifted = 0;
        bool operator==(const RenameResult&) const = default;
    };

    // A slot to rename: the directory index of its storage and its new name.
    struct RenameItem {
        std::int32_t dirIndex = -1;
        std::string newName;
    };

    // Renames audio tracks (index over the composition's audio slots) and, when tcShiftFrames is
    // not 0, moves the start timecode by that many frames counted at tcShiftFPS.
    static RenameResult renameTracks(const std::filesystem::path& source,
                                     const std::filesystem::path& destination,
                                     const std::map<std::int64_t, std::string>& renames,
                                     std::int64_t tcShiftFrames, std::uint32_t tcShiftFPS);

    // Shifts the start timecode of the file at `at` in place; all components or none are moved,
    // and the values are read back afterwards. Returns the number of components shifted.
    static std::int64_t shiftStartTimecode(const std::filesystem::path& at, std::int64_t frames,
                                           std::uint32_t fps);

    // The composition mob the writer works on: the one with the most slots, the later on a tie.
    static std::optional<AAFObject> timelineComposition(const AAFFile& file);

    // frames at shiftFPS as frames at componentFPS, rounded to nearest, halves away from zero.
    static std::int64_t effectiveShift(std::int64_t frames, std::uint32_t shiftFPS,
                                       std::uint32_t componentFPS);

private:
    static bool rewriteSlotName(const CFBFile& cfb, StreamPatcher& patcher, std::int32_t slotDirIndex,
                                const std::string& newName);
    // The copy opens, each renamed slot reads its new name, and a copy of a well-formed source reads strictly.
    static void verifyRenames(const std::filesystem::path& url, const std::vector<RenameItem>& expecting,
                              bool sourceWellFormed);
};

} // namespace morvane
