#pragma once
#include "StandIns/ProTools/Host/ConnectionRegistry.h"
#include "StandIns/ProTools/Host/HostProfile.h"
#include "StandIns/ProTools/Host/ReceivedRequest.h"
#include "StandIns/ProTools/Host/ScriptedReply.h"

#include "Proto/ptsl.pb.h"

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
};

// The replies of one streaming call; with `keepOpen` the call stays open after them until cancelled.
struct StreamScript {
    std::vector<ScriptedReply> replies;
    bool keepOpen = false;
};

// The host's state behind the service: profile, registered connections, the commands it answers,
// scripted replies and the log of every request. Thread-safe; each gRPC call asks it for its answer.
class StandInHost {
public:
    // Answers one command; runs under the host's lock, after the header version and the connection id
    // were checked.
    using CommandHandler = std::function<Answer(StandInHost& host, const ptsl::Request& request)>;

    StandInHost();

    // Makes the host answer `command` (replacing an earlier handler); commands without one are refused
    // as not implemented.
    void handle(ptsl::CommandId command, CommandHandler handler);
    // A reply of this host with the given status, body and error text (for handlers).
    Answer reply(const ptsl::Request& request, int status, std::string body, std::string errorJSON) const;
    // A failed reply with one error entry (for handlers).
    Answer refusal(const ptsl::Request& request, const std::string& type, const std::string& message) const;

    void setProfile(HostProfile profile);
    HostProfile profile() const;
    // Forgets every registered connection, as a restarted host does.
    void forgetConnections();
    std::size_t connectionCount() const;

    // Replies to give, in order, to the next requests of `command` instead of the host's own answer.
    void script(ptsl::CommandId command, ScriptedReply reply);
    void scriptStream(ptsl::CommandId command, StreamScript stream);

    // Logs the request and decides its answer. Returns the log index of the request.
    std::size_t receive(const ptsl::Request& request, bool streaming, const std::string& peer);
    Answer answer(const ptsl::Request& request);
    // The scripted replies of a streaming call; none when the call is answered like a unary one.
    std::optional<StreamScript> takeStreamScript(ptsl::CommandId command);
    Answer scripted(const ptsl::Request& request, const ScriptedReply& reply) const;

    void markCancelled(std::size_t index);
    std::vector<ReceivedRequest> requests() const;
    // Waits (bounded) until a streaming call was cancelled by its client; true when one was.
    bool waitForCancelledCall(std::chrono::milliseconds timeout) const;

private:
    Answer ownAnswer(const ptsl::Request& request);
    Answer registerConnection(const ptsl::Request& request);
    Answer ptslVersion(const ptsl::Request& request) const;
    ptsl::ResponseHeader headerFor(const ptsl::Request& request, int status) const;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    HostProfile profile_;
    ConnectionRegistry connections_;
    std::map<int, std::deque<ScriptedReply>> scripts_;
    std::map<int, std::deque<StreamScript>> streamScripts_;
    std::map<int, CommandHandler> handlers_;
    std::vector<ReceivedRequest> log_;
};

} // namespace standin
