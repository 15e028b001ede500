#include "KadroShared/Models/Jobs/ImportWarning.h"
#include "KadroShared/Models/Jobs/IssueItem.h"
#include "KadroShared/Testing/RecordChecks.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace kadro {
namespace {

using testing::expectDecodingFailure;

TEST(IssueItem, OptionalKeysAndTypes) {
    auto only = decode<IssueItem>(Json::parse(R"({"track": "DX 1", "note": "ignored"})"));
    EXPECT_EQ(encode(only), Json::parse(R"({"track": "DX 1"})"));
    auto full = decode<IssueItem>(Json::parse(R"({"track": "DX 1", "clip": "A001", "timecode": "01:00:10:05"})"));
    EXPECT_EQ(full.timecode, "01:00:10:05");
    EXPECT_EQ(decode<IssueItem>(encode(full)), full);

    expectDecodingFailure<IssueItem>(Json::parse(R"({"clip": "A001"})"), "track");
    expectDecodingFailure<IssueItem>(Json::parse(R"({"track": 1})"), "track");
    EXPECT_NE(decode<IssueItem>(Json::parse(R"({"track": "DX 1", "clip": ""})")), only);
}

TEST(IssueItem, HashSetMembers) {
    IssueItem a{"DX 1", "A001", "01:00:10:05"};
    IssueItem b{"DX 1", "A001", "01:00:10:06"};
    std::unordered_set<IssueItem> set{a, b};
    EXPECT_EQ(set.size(), 2u);
    set.insert(IssueItem{a});
    EXPECT_EQ(set.size(), 2u);
}

TEST(ImportWarning, ItemsRequiredEvenWhenEmpty) {
    auto w = decode<ImportWarning>(Json::parse(R"({"message": "2 clips could not be moved.", "items": []})"));
    EXPECT_EQ(encode(w), Json::parse(R"({"message": "2 clips could not be moved.", "items": []})"));
    expectDecodingFailure<ImportWarning>(Json::parse(R"({"message": "x"})"), "items");
    expectDecodingFailure<ImportWarning>(Json::parse(R"({"items": []})"), "message");
    expectDecodingFailure<ImportWarning>(Json::parse(R"({"message": "x", "items": "DX 1"})"), "items");
    expectDecodingFailure<ImportWarning>(Json::parse(R"({"message": "x", "items": [{"track": "a"}, {}]})"),
                                         "items[1].track");
}

} // namespace
} // namespace kadro
