#include "NorviQuillonKit/QuillonWire/PanelSocketLocation.h"

#include "KadroShared/Core/Platform/PlatformFolders.h"

namespace quillon {

namespace fs = std::filesystem;

namespace {
// Makes each missing folder down to `folder` with mode 0700; checks `folder` itself.
void securePrivateFolder(const fs::path& folder) {
    if (!folder.has_parent_path() || folder.parent_path() == folder) return;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(folder.parent_path(), ec))) securePrivateFolder(folder.parent_path());
    kadro::ensurePrivateFolder(folder);
}
} // namespace

void PanelSocketLocation::securedFolders() const {
    securePrivateFolder(folder());
    if (lockFile.parent_path() != folder()) securePrivateFolder(lockFile.parent_path());
}

} // namespace quillon
