// The plug-in's drag payload for a clip: the checks before the payload maker, its refusals, and the text.
#include "NorviQuillonKit/Quillon/QuillonABI.h"
#include "NorviQuillonKit/Shim/Host/HostDropData.h"
#include "NorviQuillonKit/Shim/Log/ShimLog.h"

#include "LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>

using namespace kadro::shim;
using kadro::shim::testing::LogCapture;

namespace {

// The defaults describe a kind 1 request that passes the checks, so a case changes only what it
// wants refused. The tempo of 0 is refused for kind 2, which therefore has to bring its own.
struct Request {
    uint32_t kind = 1, stemFormat = 0x00010002, sampleRate = 48000;
    double duration = 2.5;
    uint32_t durationUnit = 0;
    double tempo = 0;
    const char* filePath = "/media/Scene 4.wav";
    const char* clipName = "Scene 4";
    uint32_t instanceID = 3;
};

// The bridge hands over a malloc-style buffer that the caller must release with std::free; a null
// result never reaches the deleter.
std::unique_ptr<char, decltype(&std::free)> payload(const Request& r) {
    return {QuillonBridge_CopyDragPayloadV1(r.kind, r.stemFormat, r.sampleRate, r.duration, r.durationUnit, r.tempo,
                                            r.filePath, r.clipName, r.instanceID),
            &std::free};
}

// Ties the replaced payload maker to a scope: the destructor passes nullptr back to the setter, so
// a replacement does not leak into the next case or test.
struct PayloadFunction {
    explicit PayloadFunction(HostDragAndDropPayloadFn fn) { setDragAndDropPayloadFunction(fn); }
    ~PayloadFunction() { setDragAndDropPayloadFunction(nullptr); }
};

}  // namespace

// Breaks one accepted request in one way per row, then expects a null payload and exactly one
// matching log line.
TEST(DragPayload, ChecksAsATable) {
    // NaN compares false with everything, so a check written as duration <= 0 would let it
    // through, and infinity passes a plain duration > 0. Both need their own row.
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::function<void(Request&)> change;
        std::string log;
    };
    // The unit and tempo rows switch to kind 2, because kind 1 ignores both fields. Unit 3 comes
    // with tempo 120 so that only the unit is at fault, and tempo 0 comes with the accepted unit
    // 2. The byte 0xFF never occurs in UTF-8.
    const Case cases[] = {
        {"empty clip name", [](Request& r) { r.clipName = ""; },
         "dragPayload: filePath and clipName must be non-empty UTF-8"},
        {"no path", [](Request& r) { r.filePath = nullptr; }, "dragPayload: filePath and clipName must be non-empty UTF-8"},
        {"path not UTF-8", [](Request& r) { r.filePath = "/\xFF.wav"; },
         "dragPayload: filePath and clipName must be non-empty UTF-8"},
        {"sample rate 0", [](Request& r) { r.sampleRate = 0; }, "dragPayload: sampleRate and duration must be positive"},
        {"duration 0", [](Request& r) { r.duration = 0; }, "dragPayload: sampleRate and duration must be positive"},
        {"negative duration", [](Request& r) { r.duration = -1; }, "dragPayload: sampleRate and duration must be positive"},
        {"NaN duration", [&](Request& r) { r.duration = nan; }, "dragPayload: sampleRate and duration must be positive"},
        {"infinite duration", [&](Request& r) { r.duration = inf; },
         "dragPayload: sampleRate and duration must be positive"},
        {"no stem format", [](Request& r) { r.stemFormat = 0xFF9C0000; },
         "dragPayload: AAX_eStemFormat_None cannot describe a clip"},
        {"undefined instance", [](Request& r) { r.instanceID = 0xFFFFFFFF; },
         "dragPayload: the instance id is the AAX undefined sentinel"},
        {"duration unit 3", [](Request& r) { r.kind = 2, r.durationUnit = 3, r.tempo = 120; },
         "dragPayload: unknown duration unit 3"},
        {"tempo 0", [](Request& r) { r.kind = 2, r.durationUnit = 2; }, "dragPayload: a tempo payload needs a positive tempo"},
        {"kind 3", [](Request& r) { r.kind = 3; }, "dragPayload: unknown drag kind 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row starts its count at zero, so a line logged by an earlier row
        // with the same text is not counted again.
        LogCapture log(bridgeLog());
        Request request;
        c.change(request);
        EXPECT_EQ(payload(request), nullptr);
        EXPECT_EQ(log.count(c.log), 1u);
    }
}

// Parses the returned text to compare values rather than formatting. Kind 1 must leave the tempo
// key out even though the request carries a tempo; kind 2 adds durationType and tempo.
TEST(DragPayload, TheRecordHandedToThePayloadMaker) {
    Request plain;
    plain.durationUnit = 7, plain.tempo = -1;  // neither counts for kind 1
    const auto text = payload(plain);
    // A null pointer must stop the test here, before the parser reads from it.
    ASSERT_NE(text, nullptr);
    const auto json = nlohmann::json::parse(text.get());
    EXPECT_EQ(json.at("kind"), "audio");
    EXPECT_EQ(json.at("clipName"), "Scene 4");
    EXPECT_EQ(json.at("filePath"), "/media/Scene 4.wav");
    EXPECT_EQ(json.at("stemFormat"), 0x00010002);
    EXPECT_EQ(json.at("sampleRate"), 48000);
    EXPECT_EQ(json.at("duration"), 2.5);
    EXPECT_EQ(json.at("instanceID"), 3);
    EXPECT_FALSE(json.contains("tempo"));

    Request tempo;
    tempo.kind = 2, tempo.durationUnit = 2, tempo.tempo = 96, tempo.duration = 8;
    // The temporary buffer lives until the end of this full expression, so the parser can read it,
    // and the parsed value keeps its own copy.
    const auto withTempo = nlohmann::json::parse(payload(tempo).get());
    EXPECT_EQ(withTempo.at("kind"), "audioWithTempo");
    EXPECT_EQ(withTempo.at("durationType"), 2);
    EXPECT_EQ(withTempo.at("tempo"), 96);
    EXPECT_EQ(withTempo.at("duration"), 8);
}

TEST(DragPayload, ThePayloadMakersRefusals) {
    struct Case {
        const char* name;
        HostDragAndDropPayloadFn fn;
        std::string log;
    };
    // In the second row 0xC3 announces a two-byte sequence, but the bracket that follows, 0x28, is
    // not a continuation byte.
    const Case cases[] = {
        {"empty", [](const HostDropData&) { return std::string(); }, "dragPayload: the SDK rejected the drop data"},
        {"not UTF-8", [](const HostDropData&) { return std::string("\xC3("); },
         "dragPayload: the SDK payload is not valid UTF-8"},
        {"throws", [](const HostDropData&) -> std::string { throw std::runtime_error("no pasteboard"); },
         "no pasteboard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log(bridgeLog());
        PayloadFunction replaced(c.fn);
        // An unchanged Request passes the earlier checks, so a null result here comes from the
        // payload maker.
        EXPECT_EQ(payload(Request{}), nullptr);
        EXPECT_EQ(log.count(c.log), 1u);
    }
    LogCapture log(bridgeLog());
    // An int is not a std::exception, so it has no message to log and must end in the fixed text
    // below.
    PayloadFunction throwing([](const HostDropData&) -> std::string { throw 3; });
    EXPECT_EQ(payload(Request{}), nullptr);
    EXPECT_EQ(log.count("dragPayload: raised an exception that is not a standard exception"), 1u);
}
