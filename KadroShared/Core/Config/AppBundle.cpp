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

AppBundle::AppBundle(fs::path directory) : directory_(std::move(directory)), info_(readInfo(directory_ / "Info.plist")) {}

const AppBundle& AppBundle::main() {
    static const AppBundle bundle(programDirectory());
    return bundle;
}

std::optional<std::string> AppBundle::string(std::string_view key) const {
    const auto it = info_.find(key);
    if (it == info_.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

} // namespace kadro
