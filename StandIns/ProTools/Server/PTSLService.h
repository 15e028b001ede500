#pragma once
#include "StandIns/ProTools/Host/ServedCall.h"
#include "StandIns/ProTools/Host/StandInHost.h"

#include "Proto/ptsl.grpc.pb.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace standin {

// The `ptsl.PTSL` service over the host: every call is logged and answered as the host decides; the
// observer (if any) sees each call once it ended.
class PTSLService final : public ptsl::PTSL::Service {
public:
    PTSLService(StandInHost& host, CallObserver observer = {})
        : host_(host), observer_(std::move(observer)) {}

    grpc::Status SendGrpcRequest(grpc::ServerContext* context, const ptsl::Request* request,
                                 ptsl::Response* response) override;
    grpc::Status SendGrpcStreamingRequest(grpc::ServerContext* context, const ptsl::Request* request,
                                          grpc::ServerWriter<ptsl::Response>* writer) override;

    // Ends every wait (delays, streams kept open) so the server can stop.
    void shutDown();

private:
    grpc::Status serveUnary(grpc::ServerContext* context, const ptsl::Request& request,
                            ptsl::Response* response, ServedCall& served);
    grpc::Status serveStreaming(grpc::ServerContext* context, const ptsl::Request& request,
                                grpc::ServerWriter<ptsl::Response>* writer, ServedCall& served);
    // Runs `serve` and hands the call's outcome and duration to the observer.
    template <class Serve>
    grpc::Status observed(grpc::ServerContext* context, const ptsl::Request& request, bool streaming,
                          Serve serve);
    // Waits `delay`, or until the call is cancelled or the service shuts down; false unless the whole
    // delay passed.
    bool wait(grpc::ServerContext* context, std::chrono::milliseconds delay);
    // Waits until `until` holds; false when the call ended or the server stopped first.
    bool hold(grpc::ServerContext* context, const std::function<bool()>& until);
    // A PollEvents call: the connection's subscribed session events as they happen.
    grpc::Status streamEvents(grpc::ServerContext* context, const ptsl::Request& request,
                              grpc::ServerWriter<ptsl::Response>* writer, std::size_t index,
                              ServedCall& served);
    bool isStopped();

    StandInHost& host_;
    CallObserver observer_;
    std::mutex mutex_;
    std::condition_variable stopping_;
    bool stopped_ = false;
};

} // namespace standin
