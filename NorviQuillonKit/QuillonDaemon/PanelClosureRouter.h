#pragma once
#include "NorviQuillonKit/QuillonDaemon/PanelDaemonRequest.h"
#include "NorviQuillonKit/QuillonDaemon/PanelRouterFailure.h"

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

    class Error : public std::exception {
    public:
        enum class Case { reservedOpcode, noCommands };
        static Error reservedOpcode(PanelOpcode opcode) { return Error(Case::reservedOpcode, opcode); }
        static Error noCommands() { return Error(Case::noCommands, PanelOpcode()); }

        Case kind() const { return kind_; }
        PanelOpcode opcode() const { return opcode_; }
        const char* what() const noexcept override { return text_.c_str(); }
        friend bool operator==(const Error& a, const Error& b) {
            return a.kind_ == b.kind_ && a.opcode_ == b.opcode_;
        }

    private:
        Error(Case kind, PanelOpcode opcode);
        Case kind_;
        PanelOpcode opcode_;
        std::string text_;
    };

    // The refusal of an opcode that has no handler.
    static PanelRouterFailure unhandledOpcode();

    // Throws Error::noCommands for an empty map, Error::reservedOpcode with the lowest kit opcode
    // among the keys.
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
