#pragma once
// Many cut-and-paste moves against one session text: the session is read once before the moves (by the
// caller) and once after them to confirm every move whose calls all answered. A move whose call failed
// is looked up and confirmed at once, as a lone transfer does; a move over a stretch an earlier move
// still waiting for its confirmation cut or pasted has those confirmed first, against a fresh text.
#include "KadroApp/Pipeline/Gestures/ClipTransfer.h"
#include "KadroApp/Pipeline/Gestures/ClipTransferOfOneMove.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace kadro {

class ClipTransferBatch {
public:
    using SessionText = norvi::protools::ProToolsSessionText;

    // A move's result; `move` counts the moves from 0 in the order they were given.
    struct Outcome {
        std::size_t move = 0;
        ClipTransferResult result;
    };

    ClipTransferBatch(ProToolsSessionControlling& session, ClipTransferOptions options, SessionText before);

    // Cuts and pastes one move: the outcomes settled by it, its own when a call failed (or the move has
    // no clips), and those of earlier moves it had to confirm first. A move that `stopBeforeCut`
    // abandons sent no cut and has no outcome. Throws only for cancellation.
    asio::awaitable<std::vector<Outcome>> move(ClipTransferMove move, std::string destination,
                                               ClipTransferOfOneMove::StopCheck stopBeforeCut = {});
    // The same with every source onto its own destination, as ClipTransferOfOneMove takes them.
    asio::awaitable<std::vector<Outcome>> move(ClipTransferMove move, std::vector<std::string> destinations,
                                               ClipTransferOfOneMove::StopCheck stopBeforeCut = {});
    // Whether the last move was abandoned before its cut.
    bool abandonedLast() const { return abandonedLast_; }
    // Reads the session once and confirms every move still waiting; reads nothing when none waits.
    asio::awaitable<std::vector<Outcome>> confirm();
    // The session as last read, when nothing was moved since.
    const SessionText* freshText() const { return fresh_ ? &text_ : nullptr; }

private:
    struct Waiting {
        std::size_t move;
        ClipTransferOfOneMove transfer;
    };

    ProToolsSessionControlling& session_;
    ClipTransferOptions options_;
    SessionText text_;
    bool fresh_ = false;
    bool abandonedLast_ = false;
    std::size_t next_ = 0;
    std::vector<Waiting> waiting_;
};

} // namespace kadro
