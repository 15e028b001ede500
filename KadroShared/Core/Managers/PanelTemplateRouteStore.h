#pragma once
// The saved template routes, "panelTemplateRoutes-v1.json" in the panel's folder. Main thread only;
// reads its file once, writes it synchronously on each change; write failures are logged.
#include "KadroShared/Core/Managers/PanelTemplateRoutes.h"

#include <filesystem>
#include <optional>

namespace kadro {

class PanelTemplateRouteStore {
public:
    static constexpr const char* fileName = "panelTemplateRoutes-v1.json";

    // No routes when the file cannot be read or decoded; nothing is logged or written.
    explicit PanelTemplateRouteStore(const std::filesystem::path& directory);

    const std::filesystem::path& fileURL() const { return fileURL_; }
    const std::optional<PanelTemplateRoutes>& routes() const { return routes_; }

    // Keeps the routes and writes them (compact JSON, atomically) unless they equal those in force. A
    // failed write is logged; the routes stay in memory.
    void save(const PanelTemplateRoutes& routes);

private:
    std::filesystem::path fileURL_;
    std::optional<PanelTemplateRoutes> routes_;
};

} // namespace kadro
