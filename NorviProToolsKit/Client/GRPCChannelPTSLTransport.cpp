#include "NorviProToolsKit/Client/GRPCChannelPTSLTransport.h"

#include "NorviProToolsKit/Client/PTSLEnvelopeMapping.h"
#include "NorviProToolsKit/Errors/PTSLError.h"

#include "KadroShared/Core/Async/SuspendWith.h"

#include "Proto/ptsl.grpc.pb.h"

#include <grpc/support/log.h>
#include <grpcpp/grpcpp.h>

#include <array>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace norvi::protools {

namespace {

constexpr int kMaxReceiveBytes = 4 * 1024 * 1024;

// A completion-queue tag: the queue's thread calls `done` once per operation it started.
struct Tag {
    virtual ~Tag() = default;
    virtual void done(bool ok) = 0;
};

PTSLError mappedFailure(const grpc::Status& status) {
    return PTSLError::connectionFailed(
        GRPCChannelPTSLTransport::failureText(static_cast<int>(status.error_code()), status.error_message()));
}

grpc::ChannelArguments channelArguments() {
    grpc::ChannelArguments args;
    args.SetMaxReceiveMessageSize(kMaxReceiveBytes);
    args.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1); // this transport's own connection
    args.SetInt(GRPC_ARG_CLIENT_IDLE_TIMEOUT_MS, 30 * 60 * 1000);
    args.SetInt(GRPC_ARG_KEEPALIVE_TIME_MS, INT_MAX); // no pings
    args.SetInt(GRPC_ARG_KEEPALIVE_TIMEOUT_MS, 20 * 1000);
    args.SetInt(GRPC_ARG_HTTP2_STREAM_LOOKAHEAD_BYTES, 8 * 1024 * 1024);
    args.SetInt(GRPC_ARG_HTTP2_MAX_FRAME_SIZE, 16384);
    return args;
}

void discardLibraryLog(gpr_log_func_args*) {}

} // namespace

struct GRPCChannelPTSLTransport::Impl {
    Impl(std::string h, std::int64_t p) : host(std::move(h)), port(p), thread([this] { drain(); }) {}

    ~Impl() {
        {
            std::unique_lock lock(mutex);
            for (auto* context : live)
                context->TryCancel();
            // A cancelled stream still reads and finishes through the queue, so the queue stays open
            // until every call has ended.
            ended.wait(lock, [&] { return live.empty(); });
        }
        queue.Shutdown();
        thread.join();
    }

    // The channel, made on first use and kept.
    ptsl::PTSL::Stub& stub() {
        std::lock_guard lock(mutex);
        if (!client) {
            gpr_set_log_function(discardLibraryLog);
            channel = grpc::CreateCustomChannel(host + ":" + std::to_string(port),
                                                grpc::InsecureChannelCredentials(), channelArguments());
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
        while (queue.Next(&tag, &ok))
            static_cast<Tag*>(tag)->done(ok);
    }

    const std::string host;
    const std::int64_t port;
    grpc::CompletionQueue queue;
    std::mutex mutex;
    std::condition_variable ended; // the last call in flight has ended
    std::shared_ptr<grpc::Channel> channel;
    std::unique_ptr<ptsl::PTSL::Stub> client;
    std::set<grpc::ClientContext*> live;
    std::thread thread;
};

namespace {

using Impl = GRPCChannelPTSLTransport::Impl;

// One unary call; deletes itself when it has completed.
struct UnaryCall final : Tag {
    UnaryCall(Impl& t, PTSLCommand c, kadro::Resumer<PTSLResponse> r)
        : transport(t), command(c), resumer(std::move(r)), context(std::make_shared<grpc::ClientContext>()) {}

    void start(const ptsl::Request& request) {
        transport.track(context.get());
        reader = transport.stub().AsyncSendGrpcRequest(context.get(), request, &transport.queue);
        reader->Finish(&response, &status, this);
    }

    void done(bool) override {
        transport.untrack(context.get());
        if (status.ok())
            resumer.value(PTSLEnvelopeMapping::makeResponse(response, command));
        else
            resumer.fail(std::make_exception_ptr(mappedFailure(status)));
        delete this;
    }

    Impl& transport;
    PTSLCommand command;
    kadro::Resumer<PTSLResponse> resumer;
    std::shared_ptr<grpc::ClientContext> context;
    ptsl::Response response;
    grpc::Status status;
    std::unique_ptr<grpc::ClientAsyncResponseReader<ptsl::Response>> reader;
};

// One server-streaming call: start, read until the end, finish; deletes itself after finishing.
struct StreamCall final : Tag {
    StreamCall(Impl& t, PTSLCommand c, kadro::AsyncQueue<PTSLResponse>::Producer p)
        : transport(t), command(c), producer(std::move(p)), context(std::make_shared<grpc::ClientContext>()) {
    }

    void start(const ptsl::Request& request) {
        transport.track(context.get());
        // A consumer that stops reading cancels the call; its reads then fail and it finishes.
        producer.onTermination([weak = std::weak_ptr(context)](kadro::QueueTermination why) {
            if (why != kadro::QueueTermination::cancelled) return;
            if (auto context = weak.lock()) context->TryCancel();
        });
        reader =
            transport.stub().PrepareAsyncSendGrpcStreamingRequest(context.get(), request, &transport.queue);
        phase = Phase::starting;
        reader->StartCall(this);
    }

    void done(bool ok) override {
        switch (phase) {
        case Phase::starting:
            ok ? read() : finish();
            return;
        case Phase::reading:
            if (!ok) return finish();
            producer.push(PTSLEnvelopeMapping::makeResponse(response, command));
            return read();
        case Phase::finishing:
            transport.untrack(context.get());
            if (status.ok())
                producer.finish();
            else
                producer.finish(std::make_exception_ptr(mappedFailure(status)));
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
    Impl& transport;
    PTSLCommand command;
    kadro::AsyncQueue<PTSLResponse>::Producer producer;
    std::shared_ptr<grpc::ClientContext> context;
    Phase phase = Phase::starting;
    ptsl::Response response;
    grpc::Status status;
    std::unique_ptr<grpc::ClientAsyncReader<ptsl::Response>> reader;
};

} // namespace

GRPCChannelPTSLTransport::GRPCChannelPTSLTransport(std::string host, std::int64_t port)
    : impl_(std::make_unique<Impl>(std::move(host), port)) {}

GRPCChannelPTSLTransport::~GRPCChannelPTSLTransport() = default;

asio::awaitable<PTSLResponse> GRPCChannelPTSLTransport::send(PTSLRequest request) {
    const auto message = PTSLEnvelopeMapping::makeRequest(request);
    auto contextOfCall = std::make_shared<std::weak_ptr<grpc::ClientContext>>();
    auto park = [this, &message, command = request.command, contextOfCall](kadro::Resumer<PTSLResponse> r) {
        auto* call = new UnaryCall(*impl_, command, std::move(r));
        *contextOfCall = call->context;
        call->start(message);
    };
    // A cancelled caller cancels its call; the reply then fails as cancelled.
    auto onCancel = [contextOfCall](kadro::Resumer<PTSLResponse>) {
        if (auto context = contextOfCall->lock()) context->TryCancel();
    };
    auto reply = kadro::suspendWith<PTSLResponse>(std::move(park), std::move(onCancel));
    co_return co_await std::move(reply);
}

kadro::AsyncQueue<PTSLResponse> GRPCChannelPTSLTransport::stream(PTSLRequest request) {
    kadro::AsyncQueue<PTSLResponse> queue;
    auto producer = queue.producer();
    try {
        const auto message = PTSLEnvelopeMapping::makeRequest(request);
        (new StreamCall(*impl_, request.command, producer))->start(message);
    } catch (const PTSLError& error) {
        producer.finish(std::make_exception_ptr(error));
    } catch (const std::exception& error) {
        producer.finish(std::make_exception_ptr(PTSLError::connectionFailed(error.what())));
    }
    return queue;
}

std::string GRPCChannelPTSLTransport::failureText(int statusCode, const std::string& statusMessage) {
    if (!statusMessage.empty()) return statusMessage;
    static constexpr std::array<const char*, 17> names{
        "ok",       "cancelled",      "unknown",          "invalidArgument",   "deadlineExceeded",
        "notFound", "alreadyExists",  "permissionDenied", "resourceExhausted", "failedPrecondition",
        "aborted",  "outOfRange",     "unimplemented",    "internalError",     "unavailable",
        "dataLoss", "unauthenticated"};
    const std::string name = statusCode >= 0 && statusCode < static_cast<int>(names.size())
                                 ? names[static_cast<std::size_t>(statusCode)]
                                 : "unknown status";
    return "gRPC status " + name + " (" + std::to_string(statusCode) + ")";
}

} // namespace norvi::protools
