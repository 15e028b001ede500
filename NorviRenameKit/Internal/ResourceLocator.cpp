/*
 * Searches the file system for the knowledge-base file, starting from where this code and the
 * running program lie on disk. Places::current gathers the starting points, and locate tries the
 * library's own bundle before the host folders and the bundles inside them. File-system checks use
 * error codes, so an unreadable or missing path counts as not found and the search goes on.
 */
#include "NorviRenameKit/Internal/ResourceLocator.h"

#include <dlfcn.h>

#include <array>
#include <string_view>
#include <system_error>
#include <vector>

namespace norvi::rename {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view resourceFile = "knowledge_base.json";
constexpr std::string_view bundleName = "NorviRenameKit_NorviRenameKit.bundle";
// Bundles looked for inside a host program's folder.
constexpr std::array<std::string_view, 2> fallbackBundles{"NorviRenameKit", "NorviRenameKit_NorviRenameKit"};

bool isFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

std::optional<fs::path> resourceIn(const fs::path& bundle) {
    std::error_code ec;
    fs::path candidate = bundle / resourceFile;
    if (fs::is_regular_file(candidate, ec)) return candidate;
    return std::nullopt;
}

// A program's host bundle is the folder that holds its image.
std::optional<fs::path> hostBundle(const std::optional<fs::path>& image) {
    if (!image || !image->has_parent_path()) return std::nullopt;
    fs::path folder = image->parent_path();
    return isFolder(folder) ? std::optional(folder) : std::nullopt;
}

std::optional<fs::path> absolute(const char* path) {
    // dladdr may leave the name null, so null and empty are both turned away before a path is
    // built.
    if (!path || !*path) return std::nullopt;
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::path(path), ec);
    if (ec) return std::nullopt;
    return p;
}

std::optional<fs::path> runningProgram() {
    std::error_code ec;
    // On Linux this link names the running executable; where it cannot be read, the program's
    // place stays unknown.
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return p;
}

// The file that holds this code: the program itself for a static library.
std::optional<fs::path> imageOfThisCode() {
    Dl_info info{};
    // dladdr returns nonzero on success. The address of a function in this source file picks out
    // the shared library or program that contains it.
    if (dladdr(reinterpret_cast<void*>(&imageOfThisCode), &info) != 0)
        if (auto p = absolute(info.dli_fname)) return p;
    return runningProgram();
}

} // namespace

ResourceLocator::Places ResourceLocator::Places::current() {
    Places places;
    places.libraryImage = imageOfThisCode();
#ifdef NORVI_RENAME_BUNDLE_PATH
    places.buildBundle = fs::path(NORVI_RENAME_BUNDLE_PATH);
#endif
    places.mainProgram = runningProgram();
    return places;
}

std::optional<fs::path> ResourceLocator::resourceBundle(const Places& places) {
    if (places.libraryImage) {
        // An image at /opt/app/lib/x.so leads to the bundle folder inside /opt/app/Resources.
        fs::path bundle = places.libraryImage->parent_path().parent_path() / "Resources" / bundleName;
        if (isFolder(bundle)) return bundle;
    }
    if (places.buildBundle && isFolder(*places.buildBundle)) return places.buildBundle;
    return std::nullopt;
}

std::optional<fs::path> ResourceLocator::locate(const Places& places) {
    // A bundle folder that lacks the file does not end the search; the host folders come next.
    if (auto bundle = resourceBundle(places))
        if (auto found = resourceIn(*bundle)) return found;

    std::vector<fs::path> hosts;
    // With a static library both images are normally the same program, so its folder is listed
    // twice; this only repeats a check.
    for (const auto& image : {places.libraryImage, places.mainProgram})
        if (auto host = hostBundle(image)) hosts.push_back(*host);
    std::vector<fs::path> candidates = hosts;
    // The bundle name is the outer loop, so the first name is tried in both hosts before the
    // second. For hosts A and B the order is A, B, then the first name in A and B, then the second
    // name in A and B.
    for (auto name : fallbackBundles)
        for (const auto& host : hosts) {
            fs::path bundle = host / (std::string(name) + ".bundle");
            if (isFolder(bundle)) candidates.push_back(bundle);
        }
    for (const auto& candidate : candidates)
        if (auto found = resourceIn(candidate)) return found;
    return std::nullopt;
}

std::optional<fs::path> ResourceLocator::locateDefault() {
    // The places are gathered once, on the first call, but the folders are searched again on each
    // call, so a file that appears later can still be found.
    static const Places places = Places::current();
    return locate(places);
}

} // namespace norvi::rename
