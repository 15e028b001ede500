/*
 * Locates application folders and serves string values from their Info.plist. The file is read
 * once, when the bundle is constructed, and lookups use the kept JSON object, so later changes on
 * disk do not show.
 */
#include "KadroShared/Core/Config/AppBundle.h"

#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Core/Platform/PlatformFolders.h"

#include <fstream>
#include <iterator>

namespace kadro {

namespace fs = std::filesystem;

namespace {
constexpr std::uintmax_t kMaxInfoFileBytes = 1 << 20;

Json readInfo(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // A file that is missing, above 1 MiB or not a readable list counts as an empty object, so
    // lookups give nullopt and construction does not fail.
    if (ec || size > kMaxInfoFileBytes) return Json::object();
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    try {
        Json root = plist::fromData(bytes);
        return root.is_object() ? root : Json::object();
    } catch (const std::exception&) {
        return Json::object();
    }
}
} // namespace

// Needs directory_ declared before info_, whose initializer reads it.
AppBundle::AppBundle(fs::path directory)
    : directory_(std::move(directory)), info_(readInfo(directory_ / "Info.plist")) {}

const AppBundle& AppBundle::main() {
    static const AppBundle bundle(programDirectory());
    return bundle;
}

AppBundle AppBundle::ofApplication(const fs::path& bundleURL) {
    std::error_code ec;
    const fs::path contents = bundleURL / "Contents";
    return AppBundle(fs::is_regular_file(contents / "Info.plist", ec) ? contents : bundleURL);
}

std::optional<fs::path> AppBundle::enclosingApplication(const fs::path& executable) {
    std::error_code ec;
    // Climbs from the executable's folder, so the nearest enclosing application wins, and stops at
    // the root, which has no relative path. The flat layout, with Info.plist beside the
    // executable, is tried only afterwards.
    for (fs::path folder = executable.parent_path(); folder.has_relative_path();
         folder = folder.parent_path())
        if (fs::is_regular_file(folder / "Contents" / "Info.plist", ec)) return folder;
    if (fs::is_regular_file(executable.parent_path() / "Info.plist", ec)) return executable.parent_path();
    return std::nullopt;
}

std::optional<std::string> AppBundle::string(std::string_view key) const {
    const auto it = info_.find(key);
    if (it == info_.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

} // namespace kadro
