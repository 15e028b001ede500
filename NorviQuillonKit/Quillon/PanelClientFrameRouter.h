#pragma once
#include "NorviQuillonKit/Quillon/PanelProgressInbox.h"
#include "NorviQuillonKit/QuillonWire/PanelFrame.h"
#include "NorviQuillonKit/QuillonWire/PanelProgress.h"
#include "NorviQuillonKit/QuillonWire/PanelRequestRegistry.h"

#include <asio/awaitable.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

namespace quillon {

// Where the frames the daemon sends go: answers to the request registry, accepted progress to each
// request's handler, state frames to the state handler. Touched only on the client's strand.
class PanelClientFrameRouter {
public:
    // Awaited one at a time in frame order, on the client's strand.
    using ProgressHandler = std::function<asio::awaitable<void>(PanelProgress)>;
    using StateHandler = std::function<asio::awaitable<void>(Bytes)>;

    explicit PanelClientFrameRouter(std::shared_ptr<PanelRequestRegistry> registry)
        : registry_(std::move(registry)), inbox_(std::make_shared<PanelProgressInbox>()) {}

    void setProgressHandler(std::uint64_t id, ProgressHandler handler);
    // The registry hands request `id`'s accepted progress to this router.
    asio::awaitable<void> collectProgress(std::uint64_t id);
    void setStateHandler(StateHandler handler) { stateHandler_ = std::move(handler); }
    // Forgets request `id`'s handler and undelivered progress.
    void forget(std::uint64_t id);
    // Forgets every request's handler and progress; the state handler stays.
    void clearProgress();

    // One frame from the daemon. A handler's failure is logged and stops nothing.
    asio::awaitable<void> route(PanelFrame frame);

private:
    asio::awaitable<void> deliverProgress();
    asio::awaitable<void> deliverState(Bytes payload);

    const std::shared_ptr<PanelRequestRegistry> registry_;
    const std::shared_ptr<PanelProgressInbox> inbox_;
    std::unordered_map<std::uint64_t, ProgressHandler> progressHandlers_;
    StateHandler stateHandler_;
};

} // namespace quillon
