/*
 * Makes the path absolute before resolving links, and reports failures through an error code, each
 * one falling back to purely lexical normalisation.
 */
#include "KadroShared/Core/Utils/ResolvedPath.h"

namespace kadro {

namespace fs = std::filesystem;

fs::path resolvedPath(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error) return fs::path(path).lexically_normal();
    auto canonical = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : canonical.lexically_normal();
}

} // namespace kadro
