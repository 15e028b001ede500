#pragma once
// The drawing benchmarks' engine: the real mix player over the null output on a clock of its own, the
// engine's waits on a manual clock whose sleeps pass at once, the main context and the offscreen
// application made first.
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "NorviEditorEngine/Core/Audio/ExtAudioFileLoader.h"
#include "NorviEditorEngine/Core/Audio/Mixing/StreamingMixPlayer.h"
#include "NorviEditorEngine/Core/Audio/Output/NullOutputBackend.h"
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "NorviEditorEngine/EditorTesting/ViewFixtures.h"

#include <asio/io_context.hpp>

#include <chrono>
#include <memory>

namespace norvi::editor::bench {

struct EngineScene {
    EngineScene() {
        viewtests::viewApplication();
        kadro::MainExecutor::install(io.get_executor());
        player = std::make_shared<StreamingMixPlayer>(MixerConfiguration::defaultConfiguration(), output,
                                                      playerClock);
        engine = std::make_shared<MultiTrackEngine>(
            std::make_shared<ExtAudioFileLoader>(), player, 256, 3,
            MultiTrackEngine::Runtime{io.get_executor(), clock, kadro::WorkerPool::shared()});
    }

    asio::io_context io;
    std::shared_ptr<kadro::ManualClock> clock = std::make_shared<kadro::ManualClock>(
        kadro::ManualClock::Sleeps::waitForAdvance, std::chrono::seconds(100));
    kadro::ManualClock playerClock{kadro::ManualClock::Sleeps::waitForAdvance};
    NullOutputBackend output;
    std::shared_ptr<StreamingMixPlayer> player;
    std::shared_ptr<MultiTrackEngine> engine;
};

} // namespace norvi::editor::bench
