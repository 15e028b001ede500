/*
 * Checks the JSON form of a template track in both directions, and that bad input fails with the
 * path of the offending field.
 */
#include "KadroShared/Models/Template/TemplateTrack.h"
#include "KadroShared/Testing/RecordChecks.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::expectDecodingFailure;

TEST(TemplateTrack, CodedForm) {
    // 4294901760 is 0xFFFF0000 in decimal.
    Json full = Json::parse(R"({"name": "DX 1", "colorARGB": 4294901760, "kind": "audio", "parentFolder": "DIALOG"})");
    auto t = decode<TemplateTrack>(full);
    EXPECT_EQ(t.colorARGB, 0xFFFF0000u);
    EXPECT_EQ(encode(t), full);

    // The unknown key "lane" is ignored, spaces in the name are kept as they are, and absent
    // optional fields are left out again on encoding.
    auto bare = decode<TemplateTrack>(Json::parse(R"({"name": " Fx  Bed ", "kind": "audio", "lane": 3})"));
    EXPECT_EQ(bare.name, " Fx  Bed ");
    EXPECT_FALSE(bare.colorARGB);
    EXPECT_FALSE(bare.parentFolder);
    EXPECT_EQ(encode(bare), Json::parse(R"({"name": " Fx  Bed ", "kind": "audio"})"));

    TemplateTrack top{.name = "MUSIC", .colorARGB = std::nullopt, .kind = TemplateTrack::Kind::folder,
                      .parentFolder = ""};
    // An empty parent is written out, unlike an absent one.
    EXPECT_EQ(encode(top)["parentFolder"], "");
}

TEST(TemplateTrack, DecodingFailures) {
    expectDecodingFailure<TemplateTrack>(Json::parse(R"({"name": "DX", "kind": "basicFolder"})"), "kind");
    expectDecodingFailure<TemplateTrack>(Json::parse(R"({"kind": "audio"})"), "name");
    expectDecodingFailure<TemplateTrack>(Json::parse(R"({"name": "DX"})"), "kind");
    // 4294967296 is 2^32, one more than 32 bits hold.
    expectDecodingFailure<TemplateTrack>(Json::parse(R"({"name": "DX", "kind": "audio", "colorARGB": 4294967296})"),
                                         "colorARGB");
    // Kinds are case-sensitive, and the path names the element's index.
    expectDecodingFailure<std::vector<TemplateTrack>>(
        Json::parse(R"([{"name": "DX", "kind": "audio"}, {"name": "FX", "kind": "Audio"}])"), "[1].kind");
}

} // namespace
} // namespace kadro
