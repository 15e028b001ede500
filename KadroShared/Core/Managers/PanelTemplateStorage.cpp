/*
 * Moves one file a folder down; after a successful move the old path is gone, so a repeated call
 * returns early.
 */
#include "KadroShared/Core/Managers/PanelTemplateStorage.h"

#include "KadroShared/Core/Utils/Log.h"

#include <fmt/format.h>

namespace kadro {

void PanelTemplateStorage::migrateSelection(const std::filesystem::path& from) {
    namespace fs = std::filesystem;
    const fs::path old = from / selectionFile;
    const fs::path moved = from / panelFolder / selectionFile;
    std::error_code error;
    // symlink_status does not follow links, so even a dangling link at the target counts as
    // present and is not replaced by the rename.
    if (!fs::exists(fs::symlink_status(old, error)) || fs::exists(fs::symlink_status(moved, error))) return;
    try {
        fs::create_directories(moved.parent_path());
        fs::rename(old, moved);
    } catch (const fs::filesystem_error& e) {
        Log::general().error(
            fmt::format("PanelTemplateStorage: could not move {}: {}", selectionFile, e.what()));
    }
}

} // namespace kadro
