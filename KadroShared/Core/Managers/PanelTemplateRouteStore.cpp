/*
 * Holds the template routes in memory, filled from the file at construction and replaced by save,
 * which compares against this copy to decide whether to write.
 */
#include "KadroShared/Core/Managers/PanelTemplateRouteStore.h"

#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Managers/SettingsFiles.h"
#include "KadroShared/Core/Utils/Log.h"

#include <fmt/format.h>

namespace kadro {

PanelTemplateRouteStore::PanelTemplateRouteStore(const std::filesystem::path& directory)
    : fileURL_(directory / fileName) {
    auto text = SettingsFiles::read(fileURL_);
    if (!text) return;
    try {
        routes_ = decode<PanelTemplateRoutes>(parseJsonText(*text));
    } catch (const DecodingError&) {
    }
}

void PanelTemplateRouteStore::save(const PanelTemplateRoutes& routes) {
    // An empty optional differs from a set of no routes, so the first save writes a file even when
    // there are no routes in it.
    if (routes_ == routes) return;
    routes_ = routes;
    try {
        SettingsFiles::writeText(fileURL_, jsonText(encode(routes), -1));
    } catch (const std::exception& e) {
        Log::general().error(
            fmt::format("PanelTemplateRouteStore: could not save {}: {}", fileName, e.what()));
    }
}

} // namespace kadro
