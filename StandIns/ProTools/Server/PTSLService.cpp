#include "StandIns/ProTools/Server/PTSLService.h"

namespace standin {

namespace {

grpc::Status failed(const GrpcFailure& failure) {
    return grpc::Status(static_cast<grpc::StatusCode>(failure.code), failure.message);
}

} // namespace

bool PTSLService::wait(grpc::ServerContext* context, std::chrono::milliseconds delay) {
    const auto until = std::chrono::steady_clock::now() + delay;
    std::unique_lock lock(mutex_);
    while (!stopped_ && !context->IsCancelled()) {
        // Cancellation is polled: the synchronous server has no wake-up for it.
        const auto step = std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
        if (stopping_.wait_until(lock, step, [&] { return stopped_; })) return false;
        if (std::chrono::steady_clock::now() >= until) return true;
    }
    return false;
}

bool PTSLService::hold(grpc::ServerContext* context, const std::function<bool()>& until) {
    while (!until())
        if (!wait(context, std::chrono::milliseconds(5))) return false;
    return true;
}

void PTSLService::shutDown() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    stopping_.notify_all();
}

grpc::Status PTSLService::SendGrpcRequest(grpc::ServerContext* context, const ptsl::Request* request,
                                          ptsl::Response* response) {
    host_.receive(*request, false, context->peer());
    auto answer = host_.answer(*request);
    if (answer.delay.count() > 0 && !wait(context, answer.delay))
        return grpc::Status(grpc::StatusCode::CANCELLED, "the call ended while the stand-in was delaying it");
    if (answer.failure) return failed(*answer.failure);
    *response = std::move(answer.response);
    return grpc::Status::OK;
}

grpc::Status PTSLService::SendGrpcStreamingRequest(grpc::ServerContext* context, const ptsl::Request* request,
                                                   grpc::ServerWriter<ptsl::Response>* writer) {
    const auto index = host_.receive(*request, true, context->peer());
    auto script = host_.takeStreamScript(request->header().command());
    if (!script && request->header().command() == ptsl::CId_PollEvents)
        return streamEvents(context, *request, writer, index);
    std::optional<StreamAnswer> streamed;
    if (script) {
        streamed.emplace().keepOpen = script->keepOpen;
        for (const auto& reply : script->replies)
            streamed->answers.push_back(host_.scripted(*request, reply));
    } else {
        streamed = host_.streamAnswer(*request);
    }
    if (!streamed) {
        auto answer = host_.answer(*request);
        if (answer.delay.count() > 0 && !wait(context, answer.delay)) return grpc::Status::CANCELLED;
        if (answer.failure) return failed(*answer.failure);
        writer->Write(answer.response);
        return grpc::Status::OK;
    }
    for (const auto& answer : streamed->answers) {
        if (answer.delay.count() > 0 && !wait(context, answer.delay)) break;
        if (answer.holdUntil && !hold(context, answer.holdUntil)) break;
        if (answer.failure) return failed(*answer.failure);
        if (!writer->Write(answer.response)) break;
    }
    if (streamed->keepOpen)
        while (wait(context, std::chrono::milliseconds(50))) {
        }
    if (context->IsCancelled()) {
        host_.markCancelled(index);
        return grpc::Status::CANCELLED;
    }
    return grpc::Status::OK;
}

grpc::Status PTSLService::streamEvents(grpc::ServerContext* context, const ptsl::Request& request,
                                       grpc::ServerWriter<ptsl::Response>* writer, std::size_t index) {
    auto opened = host_.openEventFeed(request);
    if (!opened.feed) {
        writer->Write(opened.refusal.response);
        return grpc::Status::OK;
    }
    // Open until the client cancels the call or the stand-in stops.
    bool writing = true;
    while (writing && !context->IsCancelled() && !isStopped()) {
        for (const auto& message : host_.awaitEvents(request, *opened.feed, std::chrono::milliseconds(20)))
            writing = writing && writer->Write(message);
    }
    host_.closeEventFeed(*opened.feed);
    if (context->IsCancelled()) {
        host_.markCancelled(index);
        return grpc::Status::CANCELLED;
    }
    return grpc::Status::OK;
}

bool PTSLService::isStopped() {
    std::lock_guard lock(mutex_);
    return stopped_;
}

} // namespace standin
