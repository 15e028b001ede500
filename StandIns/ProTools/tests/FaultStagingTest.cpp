// Faults staged per command and per call, over gRPC.
#include "StandIns/ProTools/tests/RawCalls.h"

using namespace standin;

namespace {

using Kind = StagedFault::Kind;

class FaultStaging : public tests::RawCalls {
protected:
    void SetUp() override {
        RawCalls::SetUp();
        openSession([](StandInSession& s) {
            for (const auto* name : {"A", "B", "C"})
                s.addTrack({.name = name});
        });
    }

    std::vector<std::string> trackNames() {
        std::vector<std::string> out;
        for (const auto& t : session().tracks)
            out.push_back(t.name);
        return out;
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(FaultStaging, EachKindActsAsStagedOnAListOfTracks) {
    const struct {
        StagedFault fault;
        Names left; // after DeleteTracks of A and B
    } cases[] = {
        {{Kind::failWithoutActing}, {"A", "B", "C"}},
        {{Kind::actThenFail}, {"C"}},
        {{Kind::partial}, {"B", "C"}},
        {{Kind::refuseTrack, "B"}, {"B", "C"}},
        {{Kind::refuseTrack, "C"}, {"C"}}, // a track the call does not name: no failure
    };
    for (const auto& c : cases) {
        openSession([](StandInSession& s) {
            for (const auto* name : {"A", "B", "C"})
                s.addTrack({.name = name});
        });
        auto fault = c.fault;
        fault.message = "staged " + std::to_string(static_cast<int>(fault.kind));
        standIn.host().stage(ptsl::CId_DeleteTracks, fault);
        const auto refusal = refusalOf(ptsl::CId_DeleteTracks, {{"track_names", {"A", "B"}}});
        const bool fails = !(fault.kind == Kind::refuseTrack && fault.track == "C");
        EXPECT_EQ(refusal.find(fault.message) != std::string::npos, fails) << refusal;
        EXPECT_EQ(trackNames(), c.left) << fault.message;
    }
}

TEST_F(FaultStaging, FaultsMeetTheNthCallOrStayForEveryCall) {
    const auto rename = [&](const std::string& from, const std::string& to) {
        return refusalOf(ptsl::CId_RenameTargetTrack, {{"current_name", from}, {"new_name", to}});
    };
    standIn.host().stage(ptsl::CId_RenameTargetTrack, {Kind::failWithoutActing}, 2);
    standIn.host().stage(ptsl::CId_RenameTargetTrack,
                         {Kind::refuseTrack, "C", 0, "PT_InvalidParameter", "C stays"}, 0);
    EXPECT_EQ(rename("A", "A1"), "");
    EXPECT_NE(rename("B", "B1"), ""); // the second call
    EXPECT_EQ(rename("B", "B1"), "");
    for (int i = 0; i < 2; ++i) {
        const auto refusal = rename("C", "C1");
        EXPECT_NE(refusal.find("PT_InvalidParameter"), std::string::npos) << refusal;
        EXPECT_NE(refusal.find("C stays"), std::string::npos) << refusal;
    }
    EXPECT_EQ(trackNames(), (Names{"A1", "B1", "C"}));

    // Calls refused before the command runs do not count: the fault meets the first admitted one.
    standIn.host().stage(ptsl::CId_SelectTracksByName, {Kind::failWithoutActing}, 1);
    const nlohmann::json select{{"track_names", {"A1"}}, {"selection_mode", "SM_Replace"}};
    const auto registered = std::exchange(connection, "not registered");
    EXPECT_NE(refusalOf(ptsl::CId_SelectTracksByName, select), "");
    connection = registered;
    EXPECT_NE(refusalOf(ptsl::CId_SelectTracksByName, select), "");
    EXPECT_FALSE(session().track("A1")->selected);
    EXPECT_EQ(refusalOf(ptsl::CId_SelectTracksByName, select), "");
    EXPECT_TRUE(session().track("A1")->selected);
}

TEST_F(FaultStaging, AHandlerSeesTheFaultOfItsCallAndStreamsEndInTheFailure) {
    // An import reads its own kinds of fault; the stand-in's import handler is stood in for here.
    std::vector<std::int64_t> seen;
    const auto handler = [&](StandInHost& host, const ptsl::Request& request) {
        const auto* fault = host.stagedFaultUnderLock();
        seen.push_back(fault && fault->kind == Kind::landedOff ? fault->samples : 0);
        return StreamAnswer{
            {host.reply(request, 2, "{}", ""), host.completed(request, nlohmann::json::object())}};
    };
    standIn.host().handleStreaming(ptsl::CId_Import, handler);
    standIn.host().stage(ptsl::CId_Import, {Kind::landedOff, "", 480});
    standIn.host().stage(ptsl::CId_Import, {Kind::actThenFail}, 2);
    const auto stream = [&] {
        ptsl::Request request;
        request.mutable_header()->set_command(ptsl::CId_Import);
        request.mutable_header()->set_session_id(connection);
        request.set_request_body_json("{}");
        grpc::ClientContext context;
        auto reader = stub->SendGrpcStreamingRequest(&context, request);
        std::vector<int> statuses;
        for (ptsl::Response r; reader->Read(&r);)
            statuses.push_back(r.header().status());
        reader->Finish();
        return statuses;
    };
    EXPECT_EQ(stream(), (std::vector<int>{ptsl::TStatus_InProgress, ptsl::TStatus_Completed}));
    EXPECT_EQ(stream(), (std::vector<int>{ptsl::TStatus_InProgress, ptsl::TStatus_Failed}));
    EXPECT_EQ(seen, (std::vector<std::int64_t>{480, 0}));
}
