#pragma once
#include <filesystem>
#include <string>

namespace kadro {

// The absolute, normalised form of a path with the symbolic links of its existing part resolved; the
// lexically normalised path when it cannot be resolved.
std::filesystem::path resolvedPath(const std::string& path);

} // namespace kadro
