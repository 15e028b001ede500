/*
 * Pins the JSON contract of the check result: defaults for absent or null fields, lenient status
 * text, strict value kinds and a round trip without loss. Whole documents go through
 * AAFCheckResult::decode, while single values and nested parts use the kadro::decode and
 * kadro::encode templates. The tests share no state and can run in any order.
 */
#include "Morvane/Models/AAFCheckResult.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kadro {
namespace {

using morvane::AAFCheckResult;
using morvane::CheckEntry;
using morvane::CheckStatus;
using morvane::OverallResult;
using morvane::OverallStatus;

using kadro::Json;

TEST(CheckResult, EmptyObjectsTakeDefaults) {
    auto r = AAFCheckResult::decode("{}");
    EXPECT_EQ(r.overall.status, OverallStatus::warning);
    EXPECT_EQ(r.overall, OverallResult{});
    EXPECT_TRUE(r.summary.empty() && r.fileInfo.empty() && r.advisory.empty());

    // An explicit null counts as absent: critical falls back to false and explanation stays empty.
    // A missing value becomes an em dash, so it can be told from an empty string.
    auto e = kadro::decode<CheckEntry>(Json::parse(R"({"critical": null, "explanation": null})"));
    EXPECT_EQ(e.key, "");
    EXPECT_EQ(e.value, "\u2014");
    EXPECT_EQ(e.status, CheckStatus::info);
    EXPECT_FALSE(e.isCritical);
    EXPECT_FALSE(e.explanation || e.action);
}

TEST(CheckResult, StatusesDecodeLeniently) {
    struct Case {
        const char* text;
        CheckStatus entry;
        OverallStatus overall;
    };
    // Each text is decoded as both enums, whose fallbacks differ: an unmatched entry status
    // becomes info, an unmatched overall status becomes warning. Case is ignored but spaces are
    // not trimmed, so "READY" gives ready while "ready " gives warning.
    const Case cases[] = {
        {"PASS", CheckStatus::pass, OverallStatus::warning},   {"Warning", CheckStatus::warn, OverallStatus::warning},
        {"REVIEW", CheckStatus::warn, OverallStatus::warning}, {"Fail", CheckStatus::fail, OverallStatus::fail},
        {"info", CheckStatus::info, OverallStatus::warning},   {"unknown", CheckStatus::info, OverallStatus::warning},
        {"", CheckStatus::info, OverallStatus::warning},       {" pass", CheckStatus::info, OverallStatus::warning},
        {"READY", CheckStatus::info, OverallStatus::ready},    {"ready ", CheckStatus::info, OverallStatus::warning},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kadro::decode<CheckStatus>(Json(c.text)), c.entry) << c.text;
        EXPECT_EQ(kadro::decode<OverallStatus>(Json(c.text)), c.overall) << c.text;
    }
    // The raw-value lookup stays exact.
    EXPECT_FALSE(kadro::enumFromText<CheckStatus>("Pass"));
    EXPECT_EQ(kadro::enumFromText<CheckStatus>("pass"), CheckStatus::pass);
}

TEST(CheckResult, WrongKindsFailNamingTheKey) {
    struct Case {
        const char* json;
        const char* keyPath;
    };
    // Unlike status text, kinds are strict: the string "3" is not taken for the number 3. The path
    // uses the JSON key names with the array index, as in summary[0].critical.
    for (const auto& c : {Case{R"({"summary": [{"critical": "true"}]})", "summary[0].critical"},
                          Case{R"({"advisory": [{"status": 1}]})", "advisory[0].status"},
                          Case{R"({"overall": {"critical_total": "3"}})", "overall.critical_total"},
                          Case{R"({"file_info": {"key": "x"}})", "file_info"}}) {
        try {
            AAFCheckResult::decode(c.json);
            ADD_FAILURE() << c.json << " decoded";
        } catch (const kadro::DecodingError& e) {
            EXPECT_EQ(e.keyPath(), c.keyPath) << c.json;
        }
    }
    EXPECT_THROW(AAFCheckResult::decode("{"), kadro::DecodingError);
}

TEST(CheckResult, RoundTripAndEquality) {
    AAFCheckResult r{
        .overall = {OverallStatus::ready, "Ready to import", "All critical checks passed.", 0.42, 2, 2, 0, 0},
        .summary = {{"frame_rate", "Frame rate", "25", CheckStatus::pass, true, std::nullopt, std::nullopt},
                    {"sample_rate", "Sample rate", "48 kHz", CheckStatus::pass, true, "Matches.", std::nullopt}},
        .fileInfo = {},
        .advisory = {{"offline", "Offline media", "2 clips", CheckStatus::warn, false, std::nullopt,
                      "Relink the media"}}};
    // An unset optional leaves its key out, while an empty list is still written as [].
    Json j = kadro::encode(r);
    EXPECT_FALSE(j["summary"][0].contains("explanation"));
    EXPECT_EQ(j["summary"][1]["explanation"], "Matches.");
    EXPECT_EQ(j["file_info"], Json::array());
    EXPECT_EQ(j["overall"]["summary_text"], "All critical checks passed.");
    EXPECT_EQ(kadro::decode<AAFCheckResult>(j), r);

    auto slower = r;
    slower.overall.analysedSeconds = 0.5;
    EXPECT_NE(slower, r);
    // NaN differs from itself, so a result that holds one is unequal even to itself; the
    // comparison includes the elapsed time.
    auto nan = r;
    nan.overall.analysedSeconds = std::nan("");
    EXPECT_NE(nan, nan);
}

} // namespace
} // namespace kadro
