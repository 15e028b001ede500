#pragma once
#include "Morvane/CFB/CFBFile.h"
#include "Morvane/Domain/AAFSnapshot.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace morvane {

// Gathers an AAF's check facts from its opened compound file.
struct AAFSnapshotBuilder {
    // Nothing when the compound file is not an AAF. Throws only what `checkCancelled` throws.
    static std::optional<AAFSnapshot> build(const std::shared_ptr<const CFBFile>& cfb,
                                            const std::string& fileName,
                                            std::optional<std::int64_t> fileSizeBytes,
                                            const std::optional<std::filesystem::path>& fileURL,
                                            const CFBFile::CancellationCheck& checkCancelled = {});
};

} // namespace morvane
