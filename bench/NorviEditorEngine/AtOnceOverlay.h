#pragma once
// The overlay benchmarks' view: the waveform overlay at 1920 x 1080 on the main context, its tiles built
// at once, its log dropped; the offscreen application made first.
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalOverlayView.h"
#include "bench/NorviEditorEngine/AtOnceTileQueue.h"

#include <asio/io_context.hpp>

#include <memory>
#include <string>

namespace norvi::editor::bench {

struct AtOnceOverlay {
    AtOnceOverlay() {
        viewtests::viewApplication();
        kadro::MainExecutor::install(io.get_executor());
        view = std::make_unique<WaveformMetalOverlayView>(clock, nullptr, visible, warmup);
        view->resize(1920, 1080);
        view->show();
        view->logLine = [](const std::string&) {};
    }

    asio::io_context io;
    kadro::ManualClock clock{kadro::ManualClock::Sleeps::waitForAdvance};
    std::shared_ptr<AtOnceTileQueue> visible = std::make_shared<AtOnceTileQueue>();
    std::shared_ptr<AtOnceTileQueue> warmup = std::make_shared<AtOnceTileQueue>();
    std::unique_ptr<WaveformMetalOverlayView> view;
};

} // namespace norvi::editor::bench
