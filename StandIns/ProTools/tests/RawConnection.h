#pragma once
// One connection to the stand-in's scripting service that sends raw gRPC requests with JSON bodies,
// under the current header version and the connection id it registered.
#include "Proto/ptsl.grpc.pb.h"

#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace standin::tests {

struct RawConnection {
    RawConnection() = default;
    explicit RawConnection(std::uint16_t port) { open(port); }

    // Dials 127.0.0.1 at `port` and registers.
    void open(std::uint16_t port) {
        stub = ptsl::PTSL::NewStub(
            grpc::CreateChannel("127.0.0.1:" + std::to_string(port), grpc::InsecureChannelCredentials()));
        const auto registered =
            send(ptsl::CId_RegisterConnection, {{"company_name", "Co"}, {"application_name", "App"}});
        // Under its field name or, printed as protobuf's printers do, its JSON name.
        const auto reply = nlohmann::json::parse(registered.response_body_json());
        connection = reply.value("session_id", reply.value("sessionId", ""));
    }

    // A call that does not complete within 20 s fails.
    ptsl::Response send(ptsl::CommandId command, const nlohmann::json& body = nlohmann::json::object()) {
        ptsl::Request request;
        request.mutable_header()->set_task_id("t" + std::to_string(++sent));
        request.mutable_header()->set_command(command);
        request.mutable_header()->set_version(2025);
        request.mutable_header()->set_version_minor(10);
        request.mutable_header()->set_session_id(connection);
        request.set_request_body_json(body.dump());
        grpc::ClientContext context;
        context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(20));
        ptsl::Response response;
        const auto status = stub->SendGrpcRequest(&context, request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response;
    }

    std::unique_ptr<ptsl::PTSL::Stub> stub;
    std::string connection;
    int sent = 0;
};

} // namespace standin::tests
