#pragma once
// Test-only: the daemon's single-AAF step list, its waits paced by the test's clock.
#include "KadroApp/AAF/MorvaneTrackRenamer.h"
#include "KadroApp/Pipeline/ImportPipelines.h"

#include <chrono>
#include <memory>

namespace kadro::testing {

inline ImportPipeline
singleAAFPipeline(std::shared_ptr<Clock> waitClock, bool splits = false,
                  std::shared_ptr<const AAFTrackRenaming> renamer = std::make_shared<MorvaneTrackRenamer>(),
                  Duration healthWait = std::chrono::seconds(5)) {
    return ImportPipelines::singleAAF(std::move(renamer), splits, {}, healthWait, std::move(waitClock));
}

} // namespace kadro::testing
