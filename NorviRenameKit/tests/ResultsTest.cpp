/*
 * Covers RenameResult as a value: how it picks its top category, and how it passes through JSON
 * and back. The decoding test also checks that malformed objects raise an error.
 */
#include "NorviRenameKit/RenameResult.h"

#include "KadroShared/Core/Coding/DecodingError.h"

#include <gtest/gtest.h>

namespace norvi::rename {
namespace {

// The order of the list decides, not the scores: "A" wins with 0.2 against 0.8 for "B".
TEST(Results, TopCategoryIsTheFirstCategory) {
    RenameResult r;
    EXPECT_EQ(r.topCategory(), std::nullopt);
    r.categories = {"A", "B"};
    r.categoryScores = {{"A", 0.2}, {"B", 0.8}};
    EXPECT_EQ(r.topCategory(), "A");
}

TEST(Results, CodingRoundTripsAndLeavesOutAbsentTexts) {
    RenameResult r;
    r.input = "DX BOOM 3";
    r.categories = {"DIALOGUE"};
    r.confidence = 0.75;
    r.categoryScores = {{"DIALOGUE", 1.0}};
    r.isUncertain = false;
    auto json = kadro::encode(r);
    // Absent texts must leave no key at all, not even a null one.
    EXPECT_FALSE(json.contains("cleanedName"));
    EXPECT_FALSE(json.contains("name"));
    EXPECT_EQ(json.at("level"), 0);
    EXPECT_EQ(kadro::decode<RenameResult>(json), r);

    r.level = ProcessingLevel::rename;
    r.cleanedName = "DX BOOM 3";
    r.name = "BOOM 3";
    // The match has no instrument, so the same rule is checked inside a nested record.
    r.matches = {{"DIALOGUE", std::nullopt, "boom", "BOOM", {3, 7}, 0.9}};
    json = kadro::encode(r);
    EXPECT_FALSE(json.at("matches").at(0).contains("instrument"));
    EXPECT_EQ(kadro::decode<RenameResult>(json), r);
}

TEST(Results, DecodingRejectsBadLevelsAndMissingKeys) {
    // Each variant starts from this complete object and carries exactly one fault, so the
    // exception can be traced to that fault.
    auto json = kadro::encode(RenameResult{});
    auto bad = json;
    bad["level"] = 3;
    EXPECT_THROW(kadro::decode<RenameResult>(bad), kadro::DecodingError);
    bad = json;
    bad.erase("isUncertain");
    EXPECT_THROW(kadro::decode<RenameResult>(bad), kadro::DecodingError);
    bad = json;
    bad["confidence"] = "high";
    EXPECT_THROW(kadro::decode<RenameResult>(bad), kadro::DecodingError);
}

} // namespace
} // namespace norvi::rename
