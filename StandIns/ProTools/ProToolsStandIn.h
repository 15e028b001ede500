#pragma once
// A test double of the workstation's scripting service: the `ptsl.PTSL` gRPC service on a loopback
// port, with a host that registers connections and answers as tests script it. It is not the
// workstation and does nothing to any session.
#include "StandIns/ProTools/Host/ServedCall.h"
#include "StandIns/ProTools/Host/StandInHost.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace grpc {
class Server;
}

namespace standin {

class PTSLService;

class ProToolsStandIn {
public:
    static constexpr std::uint16_t defaultPort = 31416;

    ProToolsStandIn();
    ~ProToolsStandIn();
    ProToolsStandIn(const ProToolsStandIn&) = delete;
    ProToolsStandIn& operator=(const ProToolsStandIn&) = delete;

    // Serves on 127.0.0.1:`port` (0 picks a free port); throws std::runtime_error when it cannot.
    void start(std::uint16_t port = 0);
    // Sees every call once it ended, on the server's threads; set before start.
    void setCallObserver(CallObserver observer) { observer_ = std::move(observer); }
    // Stops serving: open calls end, later calls find nobody listening. The host keeps its state.
    void stop();
    bool isRunning() const { return server_ != nullptr; }
    std::uint16_t port() const { return port_; }

    // A restart of the host: it forgets every registered connection.
    void restart() { host_.forgetConnections(); }

    StandInHost& host() { return host_; }

private:
    StandInHost host_;
    std::unique_ptr<PTSLService> service_;
    CallObserver observer_;
    std::unique_ptr<grpc::Server> server_;
    std::uint16_t port_ = 0;
};

} // namespace standin
