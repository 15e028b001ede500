#pragma once

#include "NorviEditorEngine/Views/Waveform/Metal/WaveformTileCache.h"

#include <memory>
#include <vector>

namespace norvi::editor::tiletests {

// A build queue that runs its builds only when told.
class ManualQueue final : public TileBuildQueue {
public:
    void add(std::shared_ptr<TileBuildOperation> operation) override {
        queued.push_back(std::move(operation));
    }
    std::size_t operationCount() const override { return queued.size(); }
    void runAll() {
        auto run = std::move(queued);
        queued.clear();
        for (auto& operation : run)
            operation->run();
    }
    // Builds queued and not cancelled.
    std::size_t live() const {
        std::size_t n = 0;
        for (auto& operation : queued)
            n += !operation->isCancelled();
        return n;
    }
    std::vector<std::shared_ptr<TileBuildOperation>> queued;
};

} // namespace norvi::editor::tiletests
