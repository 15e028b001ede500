#pragma once
// The panel benchmarks' start: the project loaded into the manager and shown on the engine (undo and
// tempo detection off) through a new adapter, the main context run until the engine shows it.
#include "Kadro2PanelUI/Core/Services/Project/ProjectManager.h"
#include "Kadro2PanelUI/Core/Timeline/EngineProjectAdapter.h"

#include <asio/io_context.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

namespace kadro::bench {

inline std::unique_ptr<EngineProjectAdapter>
showThroughAdapter(asio::io_context& main, const std::shared_ptr<norvi::editor::MultiTrackEngine>& engine,
                   ProjectManager& manager, const Project& project,
                   std::function<CategorySettings()> settings,
                   const std::function<bool(const EngineProjectAdapter&)>& shown) {
    engine->isAutoTempoDetectionEnabled = false;
    engine->setUndoEnabled(false);
    manager.load(project, project, std::nullopt);
    auto adapter = std::make_unique<EngineProjectAdapter>(engine, manager, std::move(settings),
                                                          [] { return ImportSettings{}; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (adapter->isRunning() || !shown(*adapter)) {
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the engine never loaded");
        main.restart();
        main.run_one_for(std::chrono::milliseconds(10));
    }
    return adapter;
}

} // namespace kadro::bench
