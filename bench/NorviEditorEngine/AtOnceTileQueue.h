#pragma once
// The overlay benchmarks' tile queue: every build runs at once on the calling thread (results arrive on
// the next poll), or is dropped while `runs` is off.
#include "NorviEditorEngine/Views/Waveform/Metal/TileBuildQueue.h"

#include <memory>

namespace norvi::editor::bench {

class AtOnceTileQueue final : public TileBuildQueue {
public:
    bool runs = true;
    void add(std::shared_ptr<TileBuildOperation> operation) override {
        if (runs) operation->run();
    }
    std::size_t operationCount() const override { return 0; }
};

} // namespace norvi::editor::bench
