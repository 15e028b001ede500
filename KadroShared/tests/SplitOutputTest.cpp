// The coded form of a split output for each target: which keys are written and what decoding requires.
#include "KadroShared/Models/Splitter/SplitOutput.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

// Each row is checked in both directions. An optional without a value leaves its key out instead
// of writing null: the first row has neither folder nor existingPath. An empty filename, an empty
// category list and a false flag are still written.
TEST(SplitOutputTest, EachTargetRoundTripsWritingOnlyThePresentOptionals) {
    const auto id = *Uuid::parse("0F8FAD5B-D9CB-469F-A165-70867728950E");
    struct Case {
        // The fields are filled by position, so a new or reordered member of SplitOutput changes
        // what these rows mean.
        SplitOutput output;
        const char* json;
    };
    const std::vector<Case> cases{
        {{id, "Mix", SplitOutput::Target::currentSession, std::nullopt, std::nullopt, {}, false},
         R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","filename":"Mix","target":"currentSession",)"
         R"("categories":[],"importsTemplateTracks":false})"},
        {{id, "Mix.ptx", SplitOutput::Target::newSession, std::nullopt, "/Out", {ClipCategory::music}, true},
         R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","filename":"Mix.ptx","target":"newSession",)"
         R"("folder":"/Out","categories":["music"],"importsTemplateTracks":true})"},
        {{id, "", SplitOutput::Target::existingSession, "/S/FX/FX.ptx", std::nullopt,
          {ClipCategory::sfx, ClipCategory::speech}, false},
         R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","filename":"","target":"existingSession",)"
         R"("existingPath":"/S/FX/FX.ptx","categories":["sfx","speech"],"importsTemplateTracks":false})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encode(c.output), Json::parse(c.json)) << c.json;
        EXPECT_EQ(decode<SplitOutput>(Json::parse(c.json)), c.output) << c.json;
    }
}

TEST(SplitOutputTest, RequiredKeysAndKindsAreChecked) {
    const Json complete = Json::parse(R"({"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","filename":"Mix",)"
                                      R"("target":"newSession","categories":[],"importsTemplateTracks":true})");
    // Takes one key at a time out of a fresh copy, so the object being iterated stays whole. The
    // optional folder and existingPath are not in it, since leaving them out is allowed.
    for (const auto& [key, value] : complete.items()) {
        Json missing = complete;
        missing.erase(key);
        EXPECT_THROW(decode<SplitOutput>(missing), DecodingError) << key;
    }
    Json wrongKind = complete;
    // An optional key may be absent, but when present it must hold a string: 3 is refused, not
    // read as no folder.
    wrongKind["folder"] = 3;
    EXPECT_THROW(decode<SplitOutput>(wrongKind), DecodingError);
    Json wrongCase = complete;
    // Target names match by exact case: newSession decodes, NewSession throws.
    wrongCase["target"] = "NewSession";
    EXPECT_THROW(decode<SplitOutput>(wrongCase), DecodingError);
}

} // namespace
} // namespace kadro
