// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "NorviProToolsKit/Client/PTSLEnvelopeMapping.h"
#include "NorviProToolsKit/tests/SystemLogCapture.h"
#include "StandIns/ProTools/StandInTesting/StandInFixture.h"

#include "KadroShared/Core/Utils/LogChannel.h"

using namespace norvi::protools;
using norvi::protools::testing::SystemLogCapture;

namespace {

// Overlapping matches count, because the search resumes one character past the last hit: "aa" is
// found twice in "aaa". The tests use it to tell one log line from a repeated one, which a plain
// find cannot do.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

} // namespace

TEST(LogLines, EveryReplyIsLoggedOnTheLibrarysChannel) {
    ptsl::Response quiet;
    quiet.set_response_body_json("{\"a\":1}");
    quiet.mutable_header()->set_status(ptsl::TStatus_Completed);
    quiet.mutable_header()->set_progress(100);
    // Copied after the status and progress are set, so the two replies differ in nothing but the
    // error JSON.
    ptsl::Response withErrors = quiet;
    withErrors.set_response_error_json(R"({"errors":[]})");

    SystemLogCapture log;
    PTSLEnvelopeMapping::makeResponse(quiet, PTSLCommand::getTrackList);
    PTSLEnvelopeMapping::makeResponse(withErrors, PTSLCommand::cut);
    const auto text = log.take();
    // body=7B is the size of {"a":1} in bytes, which has seven characters.
    EXPECT_NE(text.find("com.norvi.NorviProToolsKit.ptsl DEBUG: PTSL GetTrackList → status=completed progress=100 "
                        "host=unreported body=7B"),
              std::string::npos)
        << text;
    // A reply without error JSON must give no payload line at all, while the other one must give
    // exactly one.
    EXPECT_EQ(count(text, "GetTrackList error payload"), 0u);
    EXPECT_EQ(count(text, R"(INFO: PTSL Cut error payload: {"errors":[]})"), 1u) << text;
}

namespace {
using RegistrationLog = norvi::protools::testing::StandInFixture;
} // namespace

TEST_F(RegistrationLog, EachRefusedHeaderVersionIsLogged) {
    auto profile = standIn.host().profile();
    // With these three refused, connect has no version left to offer and fails with
    // protocolVersionMismatch, after one logged line for each major version.
    profile.refusedHeaderVersions = {{2025, 10, 0}, {5, 0, 0}, {4, 0, 0}};
    standIn.host().setProfile(profile);
    auto client = makeClient();
    SystemLogCapture log;
    EXPECT_EQ(failure(client->connect("Co", "App")).kind(), PTSLError::Kind::protocolVersionMismatch);
    const auto text = log.take();
    for (const char* major : {"2025", "5", "4"})
        EXPECT_EQ(count(text, std::string("did not accept header version ") + major + " — trying the next"), 1u)
            << major;
}
