#pragma once
// Test-only: holds the stand-in's session-data imports, once their tracks and clips have landed, until
// released.
#include "StandIns/ProTools/Host/StandInHost.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace kadro::testing {

struct ImportHold {
    std::shared_ptr<std::atomic<bool>> released = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> reached = std::make_shared<std::atomic<bool>>(false);

    explicit ImportHold(standin::StandInHost& host) {
        host.setImportHold([flag = released, reached = reached] {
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
