/*
 * Answers the scripting service's two gRPC calls with what the host decides. Both calls pass
 * through observed(), which times the work and reports its outcome, and go on to serveUnary() or
 * serveStreaming(), the latter handing an unscripted event poll to streamEvents(). The host's
 * receive() gives each request an index, under which replies and cancellations are noted later.
 * Delays and holds sleep in wait(), which shutDown() wakes through the shared stopped_ flag.
 */
#include "StandIns/ProTools/Server/PTSLService.h"

namespace standin {

namespace {

grpc::Status failed(const GrpcFailure& failure) {
    return grpc::Status(static_cast<grpc::StatusCode>(failure.code), failure.message);
}

// "Completed" for TStatus_Completed.
std::string taskStatusText(int status) {
    // protobuf returns an empty name for a number outside the enum; the number is shown instead.
    const auto& name = ptsl::TaskStatus_Name(static_cast<ptsl::TaskStatus>(status));
    if (name.empty()) return "status " + std::to_string(status);
    return name.starts_with("TStatus_") ? name.substr(8) : name;
}

} // namespace

bool PTSLService::wait(grpc::ServerContext* context, std::chrono::milliseconds delay) {
    const auto until = std::chrono::steady_clock::now() + delay;
    std::unique_lock lock(mutex_);
    // True means the whole delay passed, false that the call was cancelled or the service stopped.
    // A 12 ms delay sleeps in steps of about 5, 5 and 2 ms, so a cancellation is noticed within
    // about 5 ms.
    while (!stopped_ && !context->IsCancelled()) {
        // Cancellation is polled: the synchronous server has no wake-up for it.
        const auto step = std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
        // Sleeping releases the mutex, so other calls and shutDown() can take it. The predicate
        // makes a spurious wake-up harmless.
        if (stopping_.wait_until(lock, step, [&] { return stopped_; })) return false;
        if (std::chrono::steady_clock::now() >= until) return true;
    }
    return false;
}

bool PTSLService::hold(grpc::ServerContext* context, const std::function<bool()>& until) {
    // The condition is tested first and without mutex_ held; if it is already true, the call goes
    // on without sleeping.
    while (!until())
        if (!wait(context, std::chrono::milliseconds(5))) return false;
    return true;
}

void PTSLService::shutDown() {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so a waiter cannot miss it between testing the flag and falling asleep.
    stopped_ = true;
    stopping_.notify_all();
}

template <class Serve>
grpc::Status PTSLService::observed(grpc::ServerContext* context, const ptsl::Request& request, bool streaming,
                                   Serve serve) {
    const auto started = std::chrono::steady_clock::now();
    ServedCall served{
        request.header().command(), streaming, request.header().session_id(), context->peer(), {}, {}};
    // serve fills in served.outcome by reference as it replies; the checks below replace it when
    // the call ended otherwise.
    auto status = serve(served);
    if (!observer_) return status;
    // Cancellation is tested first, since a cancelled stream may already carry the outcome of an
    // earlier reply. "no reply" is left for a call that ended well without writing anything, such
    // as an empty script.
    if (status.error_code() == grpc::StatusCode::CANCELLED || context->IsCancelled())
        served.outcome = "cancelled";
    else if (!status.ok())
        served.outcome =
            "gRPC failure " + std::to_string(status.error_code()) + ": " + status.error_message();
    else if (served.outcome.empty())
        served.outcome = "no reply";
    // Includes delays and holds, and for a stream the whole time it was open.
    served.took = std::chrono::steady_clock::now() - started;
    // Runs before the handler returns, so a unary reply leaves only after the observer is done.
    observer_(served);
    return status;
}

grpc::Status PTSLService::SendGrpcRequest(grpc::ServerContext* context, const ptsl::Request* request,
                                          ptsl::Response* response) {
    return observed(context, *request, false,
                    [&](ServedCall& served) { return serveUnary(context, *request, response, served); });
}

grpc::Status PTSLService::SendGrpcStreamingRequest(grpc::ServerContext* context, const ptsl::Request* request,
                                                   grpc::ServerWriter<ptsl::Response>* writer) {
    return observed(context, *request, true,
                    [&](ServedCall& served) { return serveStreaming(context, *request, writer, served); });
}

grpc::Status PTSLService::serveUnary(grpc::ServerContext* context, const ptsl::Request& request,
                                     ptsl::Response* response, ServedCall& served) {
    const auto index = host_.receive(request, false, context->peer());
    // Obtained before the waits, so a delay or hold postpones the reply and not the host's
    // handling of the request.
    auto answer = host_.answer(request);
    if (answer.delay.count() > 0 && !wait(context, answer.delay))
        return grpc::Status(grpc::StatusCode::CANCELLED, "the call ended while the stand-in was delaying it");
    if (answer.holdUntil && !hold(context, answer.holdUntil))
        return grpc::Status(grpc::StatusCode::CANCELLED, "the call ended while the stand-in held its answer");
    // Tested after the waits, so a failure can be delayed or held like a reply.
    if (answer.failure) return failed(*answer.failure);
    // The status and the note are taken before the response is moved out.
    served.outcome = taskStatusText(answer.response.header().status());
    host_.noteReply(index, answer.response);
    *response = std::move(answer.response);
    return grpc::Status::OK;
}

grpc::Status PTSLService::serveStreaming(grpc::ServerContext* context, const ptsl::Request& request,
                                         grpc::ServerWriter<ptsl::Response>* writer, ServedCall& served) {
    const auto index = host_.receive(request, true, context->peer());
    // Taken before the PollEvents test, so a script for that command replaces the event feed.
    auto script = host_.takeStreamScript(request.header().command());
    if (!script && request.header().command() == ptsl::CId_PollEvents)
        return streamEvents(context, request, writer, index, served);
    const auto write = [&](const ptsl::Response& response) {
        // Each reply overwrites the outcome, so the last one is reported. It is noted before it is
        // written, even if the client has gone.
        served.outcome = taskStatusText(response.header().status());
        host_.noteReply(index, response);
        return writer->Write(response);
    };
    std::optional<StreamAnswer> streamed;
    if (script) {
        streamed.emplace().keepOpen = script->keepOpen;
        for (const auto& reply : script->replies)
            streamed->answers.push_back(host_.scripted(request, reply));
    } else {
        streamed = host_.streamAnswer(request);
    }
    // Neither a script nor a streamed answer: the command is answered as in a unary call, with one
    // reply that ends the stream.
    if (!streamed) {
        auto answer = host_.answer(request);
        if (answer.delay.count() > 0 && !wait(context, answer.delay)) return grpc::Status::CANCELLED;
        if (answer.holdUntil && !hold(context, answer.holdUntil)) return grpc::Status::CANCELLED;
        if (answer.failure) return failed(*answer.failure);
        write(answer.response);
        return grpc::Status::OK;
    }
    // An ended wait or failed write breaks out instead of returning, so that the cancellation
    // check below still runs. A failure ends the stream at once, after the replies already sent.
    for (const auto& answer : streamed->answers) {
        if (answer.delay.count() > 0 && !wait(context, answer.delay)) break;
        if (answer.holdUntil && !hold(context, answer.holdUntil)) break;
        if (answer.failure) return failed(*answer.failure);
        if (!write(answer.response)) break;
    }
    if (streamed->keepOpen)
        while (wait(context, std::chrono::milliseconds(50))) {
        }
    // Only a cancelled call is marked and returns CANCELLED; one ended by shutDown() returns OK.
    if (context->IsCancelled()) {
        host_.markCancelled(index);
        return grpc::Status::CANCELLED;
    }
    return grpc::Status::OK;
}

grpc::Status PTSLService::streamEvents(grpc::ServerContext* context, const ptsl::Request& request,
                                       grpc::ServerWriter<ptsl::Response>* writer, std::size_t index,
                                       ServedCall& served) {
    auto opened = host_.openEventFeed(request);
    if (!opened.feed) {
        served.outcome = taskStatusText(opened.refusal.response.header().status());
        host_.noteReply(index, opened.refusal.response);
        writer->Write(opened.refusal.response);
        return grpc::Status::OK;
    }
    served.outcome = "events ended";
    // Open until the client cancels the call or the stand-in stops.
    bool writing = true;
    while (writing && !context->IsCancelled() && !isStopped()) {
        // Waits at most about 20 ms for events, so cancellation and stopping are noticed even when
        // nothing happens.
        for (const auto& message : host_.awaitEvents(request, *opened.feed, std::chrono::milliseconds(20))) {
            host_.noteReply(index, message);
            // After a failed write the rest of the batch is still noted but no longer written, and
            // the outer loop then ends.
            writing = writing && writer->Write(message);
        }
    }
    // Reached however the loop ended, so a feed that was opened is closed before either return.
    host_.closeEventFeed(*opened.feed);
    if (context->IsCancelled()) {
        host_.markCancelled(index);
        return grpc::Status::CANCELLED;
    }
    return grpc::Status::OK;
}

bool PTSLService::isStopped() {
    // shutDown() sets the flag from another thread, so reading it needs the same mutex.
    std::lock_guard lock(mutex_);
    return stopped_;
}

} // namespace standin
