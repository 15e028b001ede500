#pragma once
// One cut and paste of a clip transfer: cut on the sources, paste on the destination (or, in lanes,
// each source on its own destination), put back on failure, then confirm against a fresh session text. Deferred, a move whose every call answered leaves
// its confirmation to the caller (one text for many moves), and the automation dialog is answered only
// after a call failed. A move may be abandoned when a stop comes before its cut is sent.
#include "KadroApp/Pipeline/Gestures/ClipTransfer.h"

#include <functional>
#include <utility>

namespace kadro {

class ClipTransferOfOneMove {
public:
    using SessionText = norvi::protools::ProToolsSessionText;
    // Asked once the sources are selected, before the cut is sent: true abandons the move.
    using StopCheck = std::function<bool()>;

    // `text` is the session as it stands before the move; the move reads into it when it looks up a
    // failed call. One destination takes every source's lanes side by side; as many destinations as
    // sources take them track by track, in session order on both sides.
    ClipTransferOfOneMove(ProToolsSessionControlling& session, const ClipTransferOptions& options,
                          ClipTransferMove move, std::vector<std::string> destinations, SessionText& text,
                          bool deferred, StopCheck stopBeforeCut = {});

    bool empty() const { return clips_.empty(); }
    // Whether run() ended before the cut was sent because `stopBeforeCut` said so: nothing was moved
    // and the result is untouched.
    bool abandoned() const { return abandoned_; }

    // True when the move waits for confirm(): deferred, and every call answered.
    asio::awaitable<bool> run(ClipTransferResult& result);

    // Where the clips are in `text`, a session read after the move.
    void confirm(const SessionText& text, ClipTransferResult& result) const;
    // The clips could not be looked up: `failure` is why.
    void unconfirmed(ClipTransferResult& result, std::exception_ptr failure) const;
    // Whether `move` onto `destination` cuts or pastes on a track of this move over a stretch touching
    // this move's.
    bool touches(const ClipTransferMove& move, const std::vector<std::string>& destinations) const;

private:
    enum class Where { destination, source, neither };
    // What a half did: its edit took effect, took none, or the session could not be read to tell.
    enum class Effect { acted, none, unknown, abandoned };
    using TextRow = SessionText::Row;
    using LandingChannels = std::vector<std::pair<TransferredClip, std::int64_t>>;

    SampleRange shifted(SampleRange r) const { return {r.start + move_.shift, r.end + move_.shift}; }
    bool inLanes() const { return destinations_.size() > 1; }
    const std::string& destinationOf(const std::string& source) const;
    std::string destinationsText() const;
    std::int64_t landingChannel(const TransferredClip& clip) const;
    Where where(const TransferredClip& clip, const SessionText& text) const;
    bool anyAt(Where place, const SessionText& text) const;
    bool anyGoneFromSources() const;

    asio::awaitable<bool> reread();
    template <class Edit>
    asio::awaitable<bool> selectAndEdit(std::optional<SampleRange> range, std::vector<std::string> tracks,
                                        Edit edit, std::int64_t pauseAfter, bool& sent,
                                        const StopCheck& stopFirst = {});
    // After a call that did not answer, when deferred: a dialog the last paste raised may be in the way.
    asio::awaitable<void> clearDialogsAfterFailure();
    asio::awaitable<Effect> cutHalf();
    asio::awaitable<Effect> pasteHalf();
    asio::awaitable<void> putBack();
    Effect succeeded();

    ProToolsSessionControlling& session_;
    const ClipTransferOptions& options_;
    ClipTransferMove move_;
    std::vector<std::string> destinations_;
    SessionText& text_;
    bool deferred_;
    StopCheck stopBeforeCut_;
    bool abandoned_ = false;
    std::vector<TransferredClip> clips_;
    std::vector<std::vector<TextRow>> destinationsBefore_; // by destination
    LandingChannels landing_; // read before the cut, while the clips are on their sources
    std::exception_ptr failure_;
    std::exception_ptr readFailure_;
    bool anyCallFailed_ = false;
};

} // namespace kadro
