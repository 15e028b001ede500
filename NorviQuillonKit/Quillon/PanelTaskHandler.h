#pragma once
#include "NorviQuillonKit/Quillon/PanelDropToFileRequest.h"
#include "NorviQuillonKit/Quillon/PanelDropToHostRequest.h"
#include "NorviQuillonKit/Quillon/PanelDropToTimelineRequest.h"
#include "NorviQuillonKit/Quillon/PanelDropToTrackRequest.h"
#include "NorviQuillonKit/Quillon/PanelTaskResult.h"

#include <asio/awaitable.hpp>
#include <functional>

namespace quillon {

// What an application supplies to carry out the host's drop tasks. Operations run on background
// executors and never throw; the task's cancellation reaches them through the coroutine's
// cancellation state. Each family it leaves alone answers `failed` with the unsupported failure.
class PanelTaskHandler {
public:
    // Takes a fraction from any thread, any number of times.
    using Progress = std::function<void(double)>;

    virtual ~PanelTaskHandler() = default;

    virtual asio::awaitable<PanelTaskResult> handle(PanelDropToTrackRequest request, Progress progress);
    virtual asio::awaitable<PanelTaskResult> handle(PanelDropToTimelineRequest request, Progress progress);
    virtual asio::awaitable<PanelTaskResult> handle(PanelDropToHostRequest request, Progress progress);
    virtual asio::awaitable<PanelTaskResult> handle(PanelDropToFileRequest request, Progress progress);
};

} // namespace quillon
