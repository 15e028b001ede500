#include "StandIns/ProTools/ProToolsStandIn.h"

#include "StandIns/ProTools/Commands/StandInCommands.h"
#include "StandIns/ProTools/Server/PTSLService.h"

#include <grpcpp/grpcpp.h>

#include <stdexcept>

namespace standin {

ProToolsStandIn::ProToolsStandIn() {
    installSessionCommands(host_);
}

ProToolsStandIn::~ProToolsStandIn() {
    stop();
}

void ProToolsStandIn::start(std::uint16_t port) {
    if (server_) throw std::logic_error("the stand-in is already serving");
    service_ = std::make_unique<PTSLService>(host_, observer_);
    int chosen = 0;
    grpc::ServerBuilder builder;
    builder.AddListeningPort("127.0.0.1:" + std::to_string(port), grpc::InsecureServerCredentials(), &chosen);
    builder.RegisterService(service_.get());
    server_ = builder.BuildAndStart();
    if (!server_ || chosen == 0) {
        server_.reset();
        service_.reset();
        throw std::runtime_error("the stand-in cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    port_ = static_cast<std::uint16_t>(chosen);
}

void ProToolsStandIn::stop() {
    if (!server_) return;
    service_->shutDown();
    server_->Shutdown(std::chrono::system_clock::now());
    server_->Wait();
    server_.reset();
    service_.reset();
}

} // namespace standin
