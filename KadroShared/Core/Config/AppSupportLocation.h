#pragma once
#include <filesystem>

namespace kadro {

// The product's folder in the user's application-support root (logs, settings, templates). The daemon
// and the panel compute the same folder. Not created here: each user creates the subfolders it writes.
struct AppSupportLocation {
    static std::filesystem::path directory();
};

} // namespace kadro
