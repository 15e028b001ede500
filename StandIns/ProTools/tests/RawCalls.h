#pragma once
// Commands sent to the stand-in as raw gRPC requests with JSON bodies, on a connection it registered,
// and the session it keeps, arranged and read under the host's lock.
#include "StandIns/ProTools/ProToolsStandIn.h"
#include "StandIns/ProTools/tests/RawConnection.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace standin::tests {

class RawCalls : public ::testing::Test, protected RawConnection {
protected:
    void SetUp() override {
        HostProfile profile;
        profile.serviceVersion = ServiceVersion{2025, 10, 0};
        // 2025.10 is the version the connection writes into its request headers, so the two have
        // to change together.
        standIn.host().setProfile(profile);
        standIn.start();
        open(standIn.port());
        openSession([](StandInSession&) {});
    }

    // The reply's error text, empty when the command completed.
    std::string refusalOf(ptsl::CommandId command, const nlohmann::json& body = nlohmann::json::object()) {
        const auto response = send(command, body);
        if (response.header().status() == ptsl::TStatus_Completed) return {};
        // A failure without error text becomes "failed", since an empty result would read as
        // success.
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
            // Runs after name and path are set, so a test can override them too.
            arrange(s);
            store.open(std::move(s));
        });
    }

    template <class F> decltype(auto) withSession(F f) {
        return standIn.host().withSessions(
            [&](SessionStore& store) -> decltype(auto) { return f(store.require()); });
    }

    StandInSession session() {
        // The lambda's deduced return type drops the reference, so the copy is made while the lock
        // is held.
        return withSession([](StandInSession& s) { return s; });
    }

    void select(const std::vector<std::string>& tracks, std::int64_t in, std::int64_t out) {
        ok(ptsl::CId_SelectTracksByName, {{"track_names", tracks}, {"selection_mode", "SM_Replace"}});
        // Times travel as decimal strings counted in samples, and playback is set to start at the
        // selection's in point.
        ok(ptsl::CId_SetTimelineSelection, {{"in_time", std::to_string(in)},
                                            {"out_time", std::to_string(out)},
                                            {"play_start_marker_time", std::to_string(in)},
                                            {"location_type", "TLType_Samples"}});
    }

    ProToolsStandIn standIn;
};

} // namespace standin::tests
