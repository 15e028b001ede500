#pragma once
// Commands sent to the stand-in as raw gRPC requests with JSON bodies, on a connection it registered,
// and the session it keeps, arranged and read under the host's lock.
#include "StandIns/ProTools/ProToolsStandIn.h"

#include "Proto/ptsl.grpc.pb.h"

#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace standin::tests {

class RawCalls : public ::testing::Test {
protected:
    void SetUp() override {
        HostProfile profile;
        profile.serviceVersion = ServiceVersion{2025, 10, 0};
        standIn.host().setProfile(profile);
        standIn.start();
        stub = ptsl::PTSL::NewStub(grpc::CreateChannel("127.0.0.1:" + std::to_string(standIn.port()),
                                                       grpc::InsecureChannelCredentials()));
        const auto registered =
            send(ptsl::CId_RegisterConnection, {{"company_name", "Co"}, {"application_name", "App"}});
        connection = nlohmann::json::parse(registered.response_body_json()).at("session_id");
        openSession([](StandInSession&) {});
    }

    ptsl::Response send(ptsl::CommandId command, const nlohmann::json& body = nlohmann::json::object()) {
        ptsl::Request request;
        request.mutable_header()->set_task_id("t" + std::to_string(++sent));
        request.mutable_header()->set_command(command);
        request.mutable_header()->set_version(2025);
        request.mutable_header()->set_version_minor(10);
        request.mutable_header()->set_session_id(connection);
        request.set_request_body_json(body.dump());
        grpc::ClientContext context;
        ptsl::Response response;
        const auto status = stub->SendGrpcRequest(&context, request, &response);
        EXPECT_TRUE(status.ok()) << status.error_message();
        return response;
    }

    // The reply's error text, empty when the command completed.
    std::string refusalOf(ptsl::CommandId command, const nlohmann::json& body = nlohmann::json::object()) {
        const auto response = send(command, body);
        if (response.header().status() == ptsl::TStatus_Completed) return {};
        return response.response_error_json().empty() ? "failed" : response.response_error_json();
    }

    void ok(ptsl::CommandId command, const nlohmann::json& body = nlohmann::json::object()) {
        EXPECT_EQ(refusalOf(command, body), "") << body.dump();
    }

    nlohmann::json bodyOf(ptsl::CommandId command, const nlohmann::json& body = nlohmann::json::object()) {
        const auto response = send(command, body);
        EXPECT_EQ(response.header().status(), ptsl::TStatus_Completed) << response.response_error_json();
        return nlohmann::json::parse(response.response_body_json());
    }

    void openSession(const std::function<void(StandInSession&)>& arrange) {
        standIn.host().withSessions([&](SessionStore& store) {
            StandInSession s;
            s.name = "Reel 1";
            s.path = "/Sessions/Reel 1/Reel 1.ptx";
            arrange(s);
            store.open(std::move(s));
        });
    }

    template <class F> decltype(auto) withSession(F f) {
        return standIn.host().withSessions(
            [&](SessionStore& store) -> decltype(auto) { return f(store.require()); });
    }

    StandInSession session() {
        return withSession([](StandInSession& s) { return s; });
    }

    void select(const std::vector<std::string>& tracks, std::int64_t in, std::int64_t out) {
        ok(ptsl::CId_SelectTracksByName, {{"track_names", tracks}, {"selection_mode", "SM_Replace"}});
        ok(ptsl::CId_SetTimelineSelection, {{"in_time", std::to_string(in)},
                                            {"out_time", std::to_string(out)},
                                            {"play_start_marker_time", std::to_string(in)},
                                            {"location_type", "TLType_Samples"}});
    }

    ProToolsStandIn standIn;
    std::unique_ptr<ptsl::PTSL::Stub> stub;
    std::string connection;
    int sent = 0;
};

} // namespace standin::tests
