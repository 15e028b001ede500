#pragma once
#include "NorviQuillonKit/QuillonDaemon/PanelDaemonRouter.h"

namespace quillon {

// One application request as a command handler receives it.
struct PanelDaemonRequest {
    PanelOpcode opcode;
    std::uint64_t id = 0;
    Bytes payload; // empty when the frame had none

    PanelDaemonRequest(PanelOpcode opcode, std::uint64_t id, Bytes payload,
                       PanelDaemonRouter::Progress progress)
        : opcode(opcode), id(id), payload(std::move(payload)), progress_(std::move(progress)) {}

    // Progress with an empty detail; the server decides whether it reaches the panel.
    asio::awaitable<void> report(std::uint64_t completed, std::uint64_t total) const {
        co_await progress_(PanelProgress{completed, total, {}});
    }

private:
    PanelDaemonRouter::Progress progress_;
};

} // namespace quillon
