#pragma once
#include "StandIns/ProTools/Host/ConnectionRegistry.h"
#include "StandIns/ProTools/Host/FaultStage.h"
#include "StandIns/ProTools/Host/HostProfile.h"
#include "StandIns/ProTools/Host/ReceivedRequest.h"
#include "StandIns/ProTools/Host/ScriptedReply.h"
#include "StandIns/ProTools/Session/EventHub.h"
#include "StandIns/ProTools/Session/SessionStore.h"

#include "Proto/ptsl.pb.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace standin {

// What the host answers to one request: a reply or a gRPC failure, after a delay.
struct Answer {
    std::optional<GrpcFailure> failure;
    ptsl::Response response;
    std::chrono::milliseconds delay{0};
    // The answer waits (polled, until the call ends) for this to hold: a dialog answered, say.
    std::function<bool()> holdUntil{};
};

// The replies of one streaming call; with `keepOpen` the call stays open after them until cancelled.
struct StreamScript {
    std::vector<ScriptedReply> replies;
    bool keepOpen = false;
};

// What the host answers on a streaming call, in order; with `keepOpen` the call then stays open until
// cancelled.
struct StreamAnswer {
    std::vector<Answer> answers;
    bool keepOpen = false;
};

// The host's state behind the service: profile, registered connections, the commands it answers,
// scripted replies and the log of every request. Thread-safe; each gRPC call asks it for its answer.
class StandInHost {
public:
    // Answers one command; runs under the host's lock, after the header version and the connection id
    // were checked.
    using CommandHandler = std::function<Answer(StandInHost& host, const ptsl::Request& request)>;
    // Answers one command on a streaming call with several replies; under the same checks and lock.
    using StreamHandler = std::function<StreamAnswer(StandInHost& host, const ptsl::Request& request)>;

    // Answers the version request only; the session's commands join through installSessionCommands.
    StandInHost();

    // Makes the host answer `command` (replacing an earlier handler; an empty one removes it); commands
    // without one are refused as unsupported.
    void handle(ptsl::CommandId command, CommandHandler handler);
    // Makes the host answer `command` on streaming calls with `handler` (its unary handler serves
    // unary calls).
    void handleStreaming(ptsl::CommandId command, StreamHandler handler);
    // A reply of this host with the given status, body and error text (for handlers).
    Answer reply(const ptsl::Request& request, int status, std::string body, std::string errorJSON) const;
    // A failed reply with one error entry (for handlers).
    Answer refusal(const ptsl::Request& request, const std::string& type, const std::string& message) const;
    // A completed reply with this body (for handlers): keyed by field names, enums by the names the
    // stand-in gives their values; printed as the profile's generation and style have it.
    Answer completed(const ptsl::Request& request, const nlohmann::json& body) const;
    // The reply body text of the request's command (empty for a command that answers none).
    std::string replyBody(const ptsl::Request& request, const nlohmann::json& body) const;
    // The error text of these error entries (command_error_type, command_error_message, is_warning).
    std::string errorText(const nlohmann::json& entries) const;
    // For handlers, which run under the host's lock.
    const HostProfile& profileUnderLock() const { return profile_; }
    SessionStore& sessionsUnderLock() { return sessions_; }
    EventHub& eventsUnderLock() { return events_; }

    // Runs `change` on the sessions under the host's lock (a test arranging or reading the session),
    // then publishes the session events it caused.
    template <class F> decltype(auto) withSessions(F change) {
        std::lock_guard lock(mutex_);
        struct Publish {
            StandInHost& host;
            ~Publish() { host.publishSessionEvents(); }
        } publish{*this};
        return change(sessions_);
    }

    // The command numbers that only newer hosts know, with the version that brought each.
    static std::optional<ServiceVersion> introducedIn(int command);

    // Sees each session event (its identifier and data as JSON text) as it is published, under the
    // host's lock: it must not call the host.
    void setEventObserver(std::function<void(const std::string& id, const std::string& dataJSON)> observer);

    void setProfile(HostProfile profile);
    HostProfile profile() const;
    // Forgets every registered connection, as a restarted host does.
    void forgetConnections();
    std::size_t connectionCount() const;

    // Replies to give, in order, to the next requests of `command` instead of the host's own answer.
    void script(ptsl::CommandId command, ScriptedReply reply);
    void scriptStream(ptsl::CommandId command, StreamScript stream);
    // What a session-data import waits on before it reports completion: a new wait for each import
    // (a dialog it raises, answered); none by default.
    void setImportHold(std::function<std::function<bool()>()> hold);
    // For handlers: the wait of the import being answered; empty without one.
    std::function<bool()> importHoldUnderLock() const { return importHold_ ? importHold_() : nullptr; }
    // Stages a fault for the `nth` call of `command` from now (1: the next); with `nth` 0 for every
    // later call. Calls answered by a script or refused before the command runs (connection,
    // version) are not counted.
    void stage(ptsl::CommandId command, StagedFault fault, std::uint64_t nth = 1);
    // For handlers: the fault staged for the call being answered (an import reads its own kinds).
    const StagedFault* stagedFaultUnderLock() const { return currentFault_ ? &*currentFault_ : nullptr; }

    // Logs the request and decides its answer. Returns the log index of the request.
    std::size_t receive(const ptsl::Request& request, bool streaming, const std::string& peer);
    Answer answer(const ptsl::Request& request);
    // A streaming call's answers from the command's stream handler (a refusal as the one answer);
    // none when it has no stream handler or a scripted reply is waiting: then it is answered like a
    // unary call.
    std::optional<StreamAnswer> streamAnswer(const ptsl::Request& request);
    // The scripted replies of a streaming call; none when the call is answered like a unary one.
    std::optional<StreamScript> takeStreamScript(ptsl::CommandId command);
    Answer scripted(const ptsl::Request& request, const ScriptedReply& reply) const;

    void markCancelled(std::size_t index);
    // Records a reply sent for the request at `index` of the log.
    void noteReply(std::size_t index, const ptsl::Response& response);
    std::vector<ReceivedRequest> requests() const;
    // Waits (bounded) until a streaming call was cancelled by its client; true when one was.
    bool waitForCancelledCall(std::chrono::milliseconds timeout) const;

    // An event call (PollEvents): a feed of the connection's subscribed events, or the refusal that
    // answers the call instead.
    struct EventFeed {
        std::optional<std::uint64_t> feed;
        Answer refusal;
    };
    EventFeed openEventFeed(const ptsl::Request& request);
    // The messages that arrive on the feed within `wait`; none when nothing did.
    std::vector<ptsl::Response> awaitEvents(const ptsl::Request& request, std::uint64_t feed,
                                            std::chrono::milliseconds wait);
    void closeEventFeed(std::uint64_t feed);
    // How many event calls are open now.
    std::size_t openEventFeeds() const;

private:
    Answer ownAnswer(const ptsl::Request& request);
    // Under the lock: the handler's answer, a refusal it throws turned into a failed reply.
    Answer handled(const CommandHandler& handler, const ptsl::Request& request);
    // Under the lock: runs `act` on the request as the call's staged fault (if any) has it, and answers
    // the staged failure where the fault says so.
    template <class Act> auto underFault(const ptsl::Request& request, Act act) -> decltype(act(request));
    // Under the lock: the refusal of a request the host does not take (header version, unregistered
    // connection, command too new); none for RegisterConnection past the header check.
    std::optional<Answer> admission(const ptsl::Request& request) const;
    Answer registerConnection(const ptsl::Request& request);
    Answer unregistered(const ptsl::Request& request) const;
    // Refuses a body sent to a command that takes none.
    void readBodyless(const ptsl::Request& request) const;
    Answer ptslVersion(const ptsl::Request& request) const;
    ptsl::ResponseHeader headerFor(const ptsl::Request& request, int status) const;
    // The refusal of a command this host's version does not know; none when it knows it.
    std::optional<Answer> versionGate(const ptsl::Request& request) const;
    // Under the lock: hands the events the sessions noted to the open event calls.
    void publishSessionEvents();

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    HostProfile profile_;
    ConnectionRegistry connections_;
    std::map<int, std::deque<ScriptedReply>> scripts_;
    std::map<int, std::deque<StreamScript>> streamScripts_;
    std::map<int, CommandHandler> handlers_;
    std::map<int, StreamHandler> streamHandlers_;
    std::vector<ReceivedRequest> log_;
    SessionStore sessions_;
    EventHub events_;
    std::function<std::function<bool()>()> importHold_;
    std::function<void(const std::string&, const std::string&)> eventObserver_;
    FaultStage faults_;
    std::optional<StagedFault> currentFault_;
};

} // namespace standin
