#pragma once
// Moves clips between tracks of the open session by cut and paste, checking every step against a fresh
// session text: a call whose reply failed is looked up there before anything is repeated, a failed paste
// is pasted back on the sources, and the result says which clips moved, went back or are on neither track.
#include "KadroApp/Pipeline/MultiAAF/SampleRange.h"
#include "KadroApp/ProTools/ProToolsSessionControlling.h"
#include "KadroShared/Core/Utils/CodedError.h"
#include "NorviProToolsKit/SessionText/ProToolsSessionText.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kadro {

// One cut and paste: the range on every source track at once (their lanes land side by side on the
// destination, two monos onto one stereo track), pasted at range.start + shift.
struct ClipTransferMove {
    std::vector<std::string> sources;
    SampleRange range;
    std::int64_t shift = 0;

    bool operator==(const ClipTransferMove&) const = default;
};

// A move onto a destination of its own, one of a batch onto several tracks. With `lanes`, one per
// source, each source goes onto its own lane in the same cut and paste instead; the sources and the
// lanes stand in the same order in the session, as a paste fills the selected tracks in session order.
struct ClipTransferOnto {
    ClipTransferMove move;
    std::string destination;
    std::vector<std::string> lanes;

    bool operator==(const ClipTransferOnto&) const = default;
};

// Pauses (settle, milliseconds) after each kind of call, and how often a cut or paste that did not act
// is tried; a call the session text shows to have acted is never repeated.
struct ClipTransferOptions {
    std::int64_t afterSelection = 50;
    std::int64_t afterCut = 200;
    std::int64_t afterPaste = 200;
    std::int64_t beforeRetry = 500;
    int cutAttempts = 1;
    int pasteAttempts = 1;
    // A move without a shift pastes at the timeline selection its cut left: the paste selects only
    // the destination track, and pauses once before it.
    bool pasteAtCut = false;
};

// A clip (fade rows aside) of a move, where it was before the cut: on `track`, the part inside the range.
struct TransferredClip {
    std::string track;
    std::string name;
    SampleRange range;

    bool operator==(const TransferredClip&) const = default;
};

struct ClipTransferResult {
    std::vector<TransferredClip> moved;       // found on the destination
    std::vector<TransferredClip> putBack;     // on their source again (or never cut)
    std::vector<TransferredClip> lost;        // on neither track
    std::vector<TransferredClip> unconfirmed; // the session text could not be read to tell
    std::exception_ptr failure;               // the call that ended the transfer early, when one did

    // Every clip of every move landed.
    bool succeeded() const { return !failure && lost.empty() && unconfirmed.empty() && putBack.empty(); }
    // "Track: clip, clip; Track: clip" of the lost (then unconfirmed) clips, by track in first-seen order.
    static std::string describe(const std::vector<TransferredClip>& clips);
};

// Thrown by callers that pass a transfer's failure on when clips are lost or cannot be confirmed.
enum class ClipTransferFailure { clipsNotLanded };

struct ClipTransferLosses {
    std::vector<TransferredClip> lost;
    std::vector<TransferredClip> unconfirmed;
    bool operator==(const ClipTransferLosses&) const = default;
};

class ClipTransferError : public CodedError<ClipTransferFailure, ClipTransferLosses> {
public:
    ClipTransferError(const std::string& cause, std::vector<TransferredClip> lost,
                      std::vector<TransferredClip> unconfirmed);
    const std::vector<TransferredClip>& lost() const { return payload().lost; }
    const std::vector<TransferredClip>& unconfirmed() const { return payload().unconfirmed; }
};

class ClipTransfer {
public:
    explicit ClipTransfer(ProToolsSessionControlling& session, ClipTransferOptions options = {});

    // Runs the moves in order onto `destination`; the first move that does not land ends the run (its
    // clips back on their sources as far as possible), later moves are not touched. Never throws but
    // for cancellation: a session text that cannot be read before a move becomes `failure`.
    asio::awaitable<ClipTransferResult> run(std::vector<ClipTransferMove> moves, std::string destination);
    // The same against `before`, the session text as it stands for the moves' tracks and the
    // destination, in place of a fresh read.
    asio::awaitable<ClipTransferResult> run(std::vector<ClipTransferMove> moves, std::string destination,
                                            norvi::protools::ProToolsSessionText before);
    // Runs each move onto its own destination against `before`, the session text as read before the
    // first, and confirms them all by one fresh read after the last; a move on a track that an earlier
    // one acted on first reads the session afresh, which confirms the moves before it. A move that does
    // not land leaves its clips on their sources as far as possible; the others go on. One result per
    // move begun, in order: a cancelled task begins no further move and abandons the move under way
    // while its cut is not sent yet; a move whose cut was sent and the confirmation run to their end.
    // Never throws but for cancellation.
    asio::awaitable<std::vector<ClipTransferResult>> runEach(std::vector<ClipTransferOnto> moves,
                                                             norvi::protools::ProToolsSessionText before);
    // The session as the last runEach's confirmation read it, when nothing was moved after that read;
    // after run, as the read confirming its last move saw it, when every clip landed.
    const std::optional<norvi::protools::ProToolsSessionText>& confirmedText() const {
        return confirmedText_;
    }

    // From the first clip's start to the last clip's end over the tracks' rows (fades included); none
    // when they hold no rows.
    static std::optional<SampleRange> clipSpan(const norvi::protools::ProToolsSessionText& text,
                                               const std::vector<std::string>& tracks);
    // From 0 to the end of the session's last clip on any track.
    static SampleRange toSessionEnd(const norvi::protools::ProToolsSessionText& text);

private:
    ProToolsSessionControlling& session_;
    ClipTransferOptions options_;
    std::optional<norvi::protools::ProToolsSessionText> confirmedText_;
};

} // namespace kadro
