#pragma once
// Writes renamed or timecode-shifted AAF copies through the AAF writer: beside the source when its
// folder takes a new file, else (or when asked to) in a fresh import temporary folder. The copy's name is created
// exclusively, never through a link, and only files this renamer made are removed on failure.
#include "KadroApp/AAF/AAFTrackRenaming.h"

#include <exception>
#include <functional>

namespace kadro {

class MorvaneTrackRenamer final : public AAFTrackRenaming {
public:
    struct Written {
        std::int64_t renamed = 0;
        std::int64_t timecodeComponentsShifted = 0;
    };
    // The AAF writer's operation: source, destination (replaced), renames, frames, frame rate.
    using Writer =
        std::function<Written(const std::filesystem::path&, const std::filesystem::path&,
                              const std::map<std::int64_t, std::string>&, std::int64_t, std::uint32_t)>;

    // The AAF library's writer unless a test gives another.
    explicit MorvaneTrackRenamer(Writer writer = {});

    // Throws AAFSessionReadingError::timecodeNotShifted when a shift was asked for and the writer
    // moved no timecode component.
    std::filesystem::path copy(const std::filesystem::path& of,
                               const std::map<std::int64_t, std::string>& renaming, std::int64_t shiftFrames,
                               std::int64_t shiftFrameRate) const override;
    std::filesystem::path copyToJobFolder(const std::filesystem::path& of,
                                          const std::map<std::int64_t, std::string>& renaming,
                                          std::int64_t shiftFrames, std::int64_t shiftFrameRate) const override;

    // "<stem>.kadro-XXXXXXXX<.ext>" beside `source`, with 8 upper-case hexadecimal digits.
    static std::filesystem::path besideName(const std::filesystem::path& source);

private:
    Writer writer_;
};

} // namespace kadro
