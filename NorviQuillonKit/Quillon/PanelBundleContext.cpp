#include "NorviQuillonKit/Quillon/PanelBundleContext.h"

#include <mutex>

namespace quillon {

namespace {

struct Stored {
    std::mutex lock;
    std::optional<std::filesystem::path> imagePath;
};

Stored& stored() {
    static auto* instance = new Stored; // lives until the process ends
    return *instance;
}

} // namespace

void PanelBundleContext::adopt(std::filesystem::path imagePath) {
    auto& s = stored();
    std::lock_guard lock(s.lock);
    s.imagePath = std::move(imagePath);
}

std::optional<std::filesystem::path> PanelBundleContext::storedImagePath() {
    auto& s = stored();
    std::lock_guard lock(s.lock);
    return s.imagePath;
}

std::optional<std::filesystem::path>
PanelBundleContext::pluginBundleURL(const std::filesystem::path& imagePath) {
    auto directory = imagePath.parent_path();
    while (!directory.empty()) {
        if (directory == "/") return std::nullopt;
        if (directory.extension() == ".aaxplugin") return directory;
        auto parent = directory.parent_path();
        if (parent == directory) return std::nullopt;
        directory = std::move(parent);
    }
    return std::nullopt;
}

std::optional<PanelPluginBundle> PanelBundleContext::pluginBundle() {
    const auto image = storedImagePath();
    if (!image) return std::nullopt;
    const auto bundle = pluginBundleURL(*image);
    if (!bundle) return std::nullopt;
    return PanelPluginBundle::open(*bundle);
}

} // namespace quillon
