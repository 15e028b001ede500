#pragma once
#include <memory>

namespace norvi::editor {

class MultiTrackEngine;

// The engine while it lives: tasks hold it weakly and end without effect once it is gone.
struct EngineLife {
    MultiTrackEngine* engine;
};
using WeakEngine = std::weak_ptr<EngineLife>;

} // namespace norvi::editor
