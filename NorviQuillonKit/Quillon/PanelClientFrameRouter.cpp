#include "NorviQuillonKit/Quillon/PanelClientFrameRouter.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/LogChannel.h"

namespace quillon {

namespace {

void logFailure(const std::string& what, std::exception_ptr failure) {
    static const kadro::LogChannel channel("daemon-client");
    channel.error(what + " failed: " + kadro::describeFailure(failure));
}

} // namespace

void PanelClientFrameRouter::setProgressHandler(std::uint64_t id, ProgressHandler handler) {
    if (handler) progressHandlers_[id] = std::move(handler);
}

asio::awaitable<void> PanelClientFrameRouter::collectProgress(std::uint64_t id) {
    auto inbox = inbox_;
    auto toInbox = [inbox, id](const PanelProgress& progress) { inbox->offer(progress, id); };
    auto attaching = registry_->attachProgress(std::move(toInbox), id);
    co_await std::move(attaching);
}

void PanelClientFrameRouter::forget(std::uint64_t id) {
    progressHandlers_.erase(id);
    inbox_->forget(id);
}

void PanelClientFrameRouter::clearProgress() {
    progressHandlers_.clear();
    inbox_->clear();
}

asio::awaitable<void> PanelClientFrameRouter::route(PanelFrame frame) {
    const PanelOpcode opcode = frame.opcode;
    if (opcode == PanelOpcode::progress || opcode == PanelOpcode::result || opcode == PanelOpcode::error) {
        const std::uint64_t id = frame.requestId;
        auto receiving = registry_->receive(std::move(frame));
        co_await std::move(receiving);
        co_await deliverProgress();
        if (opcode != PanelOpcode::progress) forget(id);
    } else if (opcode == PanelOpcode::state && stateHandler_) {
        auto delivering = deliverState(std::move(frame.payload));
        co_await std::move(delivering);
    }
}

asio::awaitable<void> PanelClientFrameRouter::deliverProgress() {
    auto pending = inbox_->drain();
    for (auto& [id, progress] : pending) {
        auto it = progressHandlers_.find(id);
        if (it == progressHandlers_.end()) continue;
        auto handler = it->second;
        std::exception_ptr failure;
        try {
            auto handling = handler(std::move(progress));
            co_await std::move(handling);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) logFailure("a progress handler", failure);
    }
}

asio::awaitable<void> PanelClientFrameRouter::deliverState(Bytes payload) {
    auto handler = stateHandler_;
    std::exception_ptr failure;
    try {
        auto handling = handler(std::move(payload));
        co_await std::move(handling);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) logFailure("the state handler", failure);
}

} // namespace quillon
