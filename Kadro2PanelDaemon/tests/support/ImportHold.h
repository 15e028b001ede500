#pragma once
// Test-only: holds the stand-in's session-data imports, once their tracks and clips have landed, until
// released.
#include "StandIns/ProTools/Host/StandInHost.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace kadro::testing {

struct ImportHold {
    std::shared_ptr<std::atomic<bool>> released = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> reached = std::make_shared<std::atomic<bool>>(false);

    // The first `passing` imports go through unheld.
    explicit ImportHold(standin::StandInHost& host, int passing = 0) {
        host.setImportHold([flag = released, reached = reached, passed = std::make_shared<int>(0),
                            passing]() -> std::function<bool()> {
            if ((*passed)++ < passing) return nullptr;
            reached->store(true);
            return [flag] { return flag->load(); };
        });
    }
    void release() { released->store(true); }
    // Whether an import reached the hold within 30 s.
    bool waitUntilReached() const {
        for (int i = 0; i < 3000 && !reached->load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return reached->load();
    }
};

} // namespace kadro::testing
