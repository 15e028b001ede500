#pragma once
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "NorviQuillonKit/Quillon/PanelTaskFamily.h"
#include "NorviQuillonKit/Quillon/PanelTaskSink.h"
#include "NorviQuillonKit/Quillon/PanelTaskTerminalRecorder.h"

#include <memory>
#include <optional>

namespace quillon {

// One accepted task. Its progress deliveries and its completion run one at a time, in order, on
// `deliveries`; the state's lock guards `work` and `lastAcceptedProgress`.
struct PanelTaskAdapterLiveTask {
    PanelTaskAdapterLiveTask(std::shared_ptr<PanelTaskTerminalRecorder> recorder, PanelTaskFamily family,
                             PanelTaskSink sink, kadro::Strand deliveries)
        : recorder(std::move(recorder)), family(family), sink(sink), deliveries(std::move(deliveries)) {}

    std::shared_ptr<PanelTaskTerminalRecorder> recorder;
    PanelTaskFamily family;
    PanelTaskSink sink;
    kadro::Strand deliveries;
    std::optional<kadro::TaskHandle> work;
    double lastAcceptedProgress = -1.0;
};

} // namespace quillon
