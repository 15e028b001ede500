#pragma once
#include "NorviQuillonKit/QuillonDaemon/PanelDaemonRequest.h"
#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"

#include <exception>
#include <map>
#include <memory>
#include <string>

namespace quillon {

// A router made of one handler per application opcode plus the cancel and shutdown callbacks.
// Copies share the callbacks, which are called from many tasks at once.
class PanelClosureRouter final : public PanelDaemonRouter {
public:
    using Handler = std::function<asio::awaitable<Bytes>(PanelDaemonRequest)>;
    using OnCancel = std::function<asio::awaitable<void>(std::uint64_t)>;
    using OnShutdown = std::function<asio::awaitable<void>()>;

    // The refusal of an opcode that has no handler.
    static QuillonDaemonError unhandledOpcode();

    // Throws QuillonDaemonError::noCommands for an empty map, QuillonDaemonError::reservedOpcode with
    // the lowest kit opcode among the keys.
    PanelClosureRouter(std::map<PanelOpcode, Handler> commands, OnCancel onCancel, OnShutdown onShutdown);
    PanelClosureRouter(PanelOpcode opcode, OnCancel onCancel, OnShutdown onShutdown, Handler run);

    asio::awaitable<Bytes> route(PanelOpcode opcode, std::uint64_t requestID, Bytes payload,
                                 Progress progress) override;
    asio::awaitable<void> cancel(std::uint64_t requestID) override;
    asio::awaitable<void> shutdownWhenIdle() override;

private:
    struct Callbacks {
        std::map<PanelOpcode, Handler> commands;
        OnCancel onCancel;
        OnShutdown onShutdown;
    };
    std::shared_ptr<const Callbacks> callbacks_;
};

} // namespace quillon
