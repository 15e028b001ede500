/*
 * Runs unary and streaming gRPC calls on one completion queue that a single thread drains. Each
 * call is a heap object whose address serves as the queue tag; it enters its context in a shared
 * live set before starting, and on its last completion leaves the set, delivers the outcome and
 * deletes itself. Shutdown depends on that set: the contexts are cancelled, the set must become
 * empty, and then the queue is closed and the thread joined.
 */
#include "NorviProToolsKit/Client/GRPCPTSLCalls.h"

#include "NorviProToolsKit/Errors/PTSLError.h"

#include "KadroShared/Core/Async/SuspendWith.h"

#include "Proto/ptsl.grpc.pb.h"

#include <grpc/support/log.h>
#include <grpcpp/grpcpp.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace norvi::protools {

namespace {

// A completion-queue tag: the queue's thread calls `done` once per operation it started.
struct CallTag {
    virtual ~CallTag() = default;
    virtual void done(bool ok) = 0;
};

// Each failed status becomes the same error kind, cancellation and an exceeded deadline included,
// so callers can tell them apart only by the text.
std::exception_ptr callFailure(const grpc::Status& status) {
    return std::make_exception_ptr(PTSLError::connectionFailed(
        GRPCPTSLCalls::failureText(static_cast<int>(status.error_code()), status.error_message())));
}

grpc::ChannelArguments channelArguments(const GRPCPTSLChannelSettings& settings) {
    grpc::ChannelArguments args;
    args.SetMaxReceiveMessageSize(settings.maxReceiveBytes);
    args.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1); // this client's own connection
    for (const auto& [name, value] : settings.integerArguments)
        args.SetInt(name, value);
    return args;
}

void discardLibraryLog(gpr_log_func_args*) {}

} // namespace

// State shared by all calls of one client. The mutex guards the channel, the stub and the live
// set; the completion queue does its own locking, and the connection settings are constant.
struct GRPCPTSLCalls::Impl {
    Impl(std::string h, std::int64_t p, GRPCPTSLChannelSettings s)
        : host(std::move(h)), port(p), settings(std::move(s)), thread([this] { drain(); }) {}

    ~Impl() {
        {
            // The wait has to release this lock, because untrack takes the same mutex to remove
            // the calls being waited for.
            std::unique_lock lock(mutex);
            for (auto* context : live)
                context->TryCancel();
            // A cancelled stream still reads and finishes through the queue, so the queue stays open
            // until every call has ended.
            ended.wait(lock, [&] { return live.empty(); });
        }
        // Shutdown makes Next return false once the queue is empty, which ends drain and lets the
        // join return. No call may start an operation after this point, which the empty live set
        // ensures for the calls already made.
        queue.Shutdown();
        thread.join();
    }

    // The channel, made on first use and kept.
    ptsl::PTSL::Stub& stub() {
        // Taken for the whole creation, so two first calls arriving together still get one
        // channel.
        std::lock_guard lock(mutex);
        if (!client) {
            // This hook is global to the process, not tied to this channel.
            gpr_set_log_function(discardLibraryLog);
            channel =
                grpc::CreateCustomChannel(host + ":" + std::to_string(port),
                                          grpc::InsecureChannelCredentials(), channelArguments(settings));
            client = ptsl::PTSL::NewStub(channel);
        }
        return *client;
    }

    void track(grpc::ClientContext* context) {
        std::lock_guard lock(mutex);
        live.insert(context);
    }
    void untrack(grpc::ClientContext* context) {
        std::lock_guard lock(mutex);
        live.erase(context);
        if (live.empty()) ended.notify_all();
    }

    void drain() {
        void* tag = nullptr;
        bool ok = false;
        // Blocks until an operation completes. The handlers run right here, so a slow one delays
        // the completions of the other calls.
        while (queue.Next(&tag, &ok))
            static_cast<CallTag*>(tag)->done(ok);
    }

    const std::string host;
    const std::int64_t port;
    const GRPCPTSLChannelSettings settings;
    grpc::CompletionQueue queue;
    std::mutex mutex;
    std::condition_variable ended; // the last call in flight has ended
    std::shared_ptr<grpc::Channel> channel;
    std::unique_ptr<ptsl::PTSL::Stub> client;
    std::set<grpc::ClientContext*> live;
    // Declared last because its function starts in the constructor and uses the members above,
    // which must already exist.
    std::thread thread;
};

namespace {

using Impl = GRPCPTSLCalls::Impl;

// One unary call; deletes itself when it has completed.
struct UnaryCall final : CallTag {
    UnaryCall(Impl& c, kadro::Resumer<ptsl::Response> r)
        : calls(c), resumer(std::move(r)), context(std::make_shared<grpc::ClientContext>()) {}

    void start(const ptsl::Request& request, std::optional<kadro::Duration> timeout) {
        // gRPC takes an absolute time, so a limit of 5 s becomes the current time plus 5 s. It
        // must be set before the call starts.
        if (timeout)
            context->set_deadline(std::chrono::system_clock::now() +
                                  std::chrono::duration_cast<std::chrono::system_clock::duration>(*timeout));
        // Tracked before the call starts, so that a shutdown can find and cancel it. The lock is
        // released again before stub() takes it.
        calls.track(context.get());
        reader = calls.stub().AsyncSendGrpcRequest(context.get(), request, &calls.queue);
        // Nothing may touch this object after Finish is requested, as the queue's thread may
        // already have completed and deleted it.
        reader->Finish(&response, &status, this);
    }

    // The flag is ignored because the outcome of a unary call is carried by the status.
    void done(bool) override {
        // The context leaves the live set while it still exists, so no dangling pointer is left
        // there. The shutdown may then proceed, but its join still waits for this handler to
        // return.
        calls.untrack(context.get());
        if (status.ok())
            resumer.value(std::move(response));
        else
            resumer.fail(callFailure(status));
        delete this;
    }

    Impl& calls;
    kadro::Resumer<ptsl::Response> resumer;
    std::shared_ptr<grpc::ClientContext> context;
    ptsl::Response response;
    grpc::Status status;
    std::unique_ptr<grpc::ClientAsyncResponseReader<ptsl::Response>> reader;
};

// One server-streaming call: start, read until the end, finish; deletes itself after finishing.
template <class Sink> struct StreamCall final : CallTag {
    StreamCall(Impl& c, Sink s)
        : calls(c), sink(std::move(s)), context(std::make_shared<grpc::ClientContext>()) {}

    void start(const ptsl::Request& request, const std::function<void(std::function<void()>)>& onCancel) {
        calls.track(context.get());
        // A consumer that stops reading cancels the call; its reads then fail and it finishes.
        onCancel([weak = std::weak_ptr(context)] {
            // The weak pointer keeps the cancel action from prolonging the context's life; once
            // the call has ended, the action does nothing.
            if (auto context = weak.lock()) context->TryCancel();
        });
        reader = calls.stub().PrepareAsyncSendGrpcStreamingRequest(context.get(), request, &calls.queue);
        // Set before StartCall, since the completion may reach the queue's thread before StartCall
        // returns.
        phase = Phase::starting;
        reader->StartCall(this);
    }

    // One operation is outstanding at a time, so the phase needs no lock. A stream of two replies
    // takes five completions: the start, two reads that push, a failed read that requests the
    // status, and the finish.
    void done(bool ok) override {
        switch (phase) {
        case Phase::starting:
            ok ? read() : finish();
            return;
        case Phase::reading:
            // A failed read means there are no more messages, whether the stream ended normally or
            // broke; the status fetched by finish tells which.
            if (!ok) return finish();
            // The reply has to be handed on before the next read, which reuses the same message
            // object.
            sink.push(response);
            return read();
        case Phase::finishing:
            calls.untrack(context.get());
            sink.finish(status.ok() ? nullptr : callFailure(status));
            delete this;
            return;
        }
    }

    void read() {
        phase = Phase::reading;
        response.Clear();
        reader->Read(&response, this);
    }
    void finish() {
        phase = Phase::finishing;
        reader->Finish(&status, this);
    }

    enum class Phase { starting, reading, finishing };
    Impl& calls;
    Sink sink;
    std::shared_ptr<grpc::ClientContext> context;
    Phase phase = Phase::starting;
    ptsl::Response response;
    grpc::Status status;
    std::unique_ptr<grpc::ClientAsyncReader<ptsl::Response>> reader;
};

} // namespace

GRPCPTSLCalls::GRPCPTSLCalls(std::string host, std::int64_t port, GRPCPTSLChannelSettings settings)
    : impl_(std::make_unique<Impl>(std::move(host), port, std::move(settings))) {}

GRPCPTSLCalls::~GRPCPTSLCalls() = default;

asio::awaitable<ptsl::Response> GRPCPTSLCalls::send(ptsl::Request request,
                                                    std::optional<kadro::Duration> timeout) {
    // Filled by park and read by the cancel action. It holds a weak pointer, so cancelling before
    // the call exists or after it has ended has no effect.
    auto contextOfCall = std::make_shared<std::weak_ptr<grpc::ClientContext>>();
    // The request is captured by reference; it lives in this coroutine's frame, which remains
    // while the call is being started.
    auto park = [this, &request, timeout, contextOfCall](kadro::Resumer<ptsl::Response> r) {
        auto* call = new UnaryCall(*impl_, std::move(r));
        *contextOfCall = call->context;
        // The context is stored before this line because the call may complete and delete itself
        // before start returns.
        call->start(request, timeout);
    };
    // A cancelled caller cancels its call; the reply then fails as cancelled.
    auto onCancel = [contextOfCall](kadro::Resumer<ptsl::Response>) {
        if (auto context = contextOfCall->lock()) context->TryCancel();
    };
    auto reply = kadro::suspendWith<ptsl::Response>(std::move(park), std::move(onCancel));
    co_return co_await std::move(reply);
}

void GRPCPTSLCalls::startStream(const ptsl::Request& request, StreamSink sink,
                                const std::function<void(std::function<void()>)>& onCancel) {
    // Copied before the sink is moved into the call, so the handler below can still end the
    // stream.
    auto finish = sink.finish;
    try {
        (new StreamCall<StreamSink>(*impl_, std::move(sink)))->start(request, onCancel);
    } catch (const std::exception& error) {
        finish(std::make_exception_ptr(PTSLError::connectionFailed(error.what())));
    }
}

std::string GRPCPTSLCalls::failureText(int statusCode, const std::string& statusMessage) {
    if (!statusMessage.empty()) return statusMessage;
    static constexpr std::array<const char*, 17> names{
        "ok",       "cancelled",      "unknown",          "invalidArgument",   "deadlineExceeded",
        "notFound", "alreadyExists",  "permissionDenied", "resourceExhausted", "failedPrecondition",
        "aborted",  "outOfRange",     "unimplemented",    "internalError",     "unavailable",
        "dataLoss", "unauthenticated"};
    // With an empty message, code 4 gives "gRPC status deadlineExceeded (4)". Code 17 is past the
    // table and gives "gRPC status unknown status (17)". The client searches these texts for words
    // such as "deadline" and "cancelled", so changing a name can change how it reacts.
    const std::string name = statusCode >= 0 && statusCode < static_cast<int>(names.size())
                                 ? names[static_cast<std::size_t>(statusCode)]
                                 : "unknown status";
    return "gRPC status " + name + " (" + std::to_string(statusCode) + ")";
}

} // namespace norvi::protools
