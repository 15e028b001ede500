// Numbering track names apart.
#include "KadroShared/Models/Project/TrackNameDedupe.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

// Text that isn't a plain suffix stays part of the name: 1, a leading zero, five digits, a missing
// space, or nothing before the bracket.
TEST(TrackNameDedupe, SplitReadsOnlyAPlainNumberOfTwoOrMore) {
    using Split = TrackNameDedupe::Split;
    EXPECT_EQ(TrackNameDedupe::split("Kick (2)"), (Split{"Kick", 2}));
    EXPECT_EQ(TrackNameDedupe::split("Kick (9999)"), (Split{"Kick", 9999}));
    for (const char* plain :
         {"Kick (1)", "Kick (02)", "Kick (12345)", "Kick(2)", " (3)", "Kick (x)", "Kick ()", "Kick"})
        EXPECT_EQ(TrackNameDedupe::split(plain), (Split{plain, std::nullopt})) << plain;
}

// A bracketed number counts on, a name already ending in a number gets "(2)", and other names get
// a plain 1. A Roman numeral sign counts as a number too.
TEST(TrackNameDedupe, CandidatesAndNext) {
    struct Case {
        const char* name;
        std::vector<std::string> firstThree;
    };
    const std::vector<Case> cases = {
        {"Kick (2)", {"Kick (3)", "Kick (4)", "Kick (5)"}},
        {"FX 1", {"FX 1 (2)", "FX 1 (3)", "FX 1 (4)"}},
        {"Reel Ⅻ", {"Reel Ⅻ (2)", "Reel Ⅻ (3)", "Reel Ⅻ (4)"}},
        {"Dialog", {"Dialog 1", "Dialog 2", "Dialog 3"}},
        {"", {" 1", " 2", " 3"}},
        {"Unknown 1_L", {"Unknown 1 (2)_L", "Unknown 1 (3)_L", "Unknown 1 (4)_L"}},
        {"Amb_R", {"Amb 1_R", "Amb 2_R", "Amb 3_R"}},
        {"Amb.R", {"Amb.R 1", "Amb.R 2", "Amb.R 3"}}, // only the created suffixes stay last
        {"Dial_l", {"Dial_l 1", "Dial_l 2", "Dial_l 3"}},
        {"_L", {"_L 1", "_L 2", "_L 3"}},
    };
    for (const auto& c : cases) {
        auto candidates = TrackNameDedupe::candidates(c.name);
        std::vector<std::string> got;
        for (int i = 0; i < 3; ++i)
            got.push_back(candidates.next());
        EXPECT_EQ(got, c.firstThree) << c.name;
    }
    // Counting on from 9 gives 10, which is taken in another case, so 11 is next.
    EXPECT_EQ(TrackNameDedupe::next("Take 3 (9)", {"take 3 (10)"}), "Take 3 (11)");
    EXPECT_EQ(TrackNameDedupe::next("Dialog", {}), "Dialog 1");
    EXPECT_EQ(TrackNameDedupe::next("Dialog", {"dialog 1", "dialog 2"}), "Dialog 3");
    const auto free = [](const std::string& name) { return name != "Take 8" && name != "Take 9_L"; };
    EXPECT_EQ(TrackNameDedupe::firstFree(TrackNameDedupe::counting("Take", 8), free), "Take 9");
    EXPECT_EQ(TrackNameDedupe::firstFree(TrackNameDedupe::counting("Take", 8, "_L"), free), "Take 8_L");
}

// Names that clash are renumbered, unless the first already ends in a number and is free, as with
// "FX 1". Names that occur once are reserved beforehand: "Dialog 1" keeps its name although it
// comes last, so the two before it get 2 and 3. Left and right names take the same number because
// their suffixes keep them apart.
TEST(TrackNameDedupe, NamesAreUniqueIgnoringCase) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> taken;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{"Dialog", "Dialog"}, {}, {"Dialog 1", "Dialog 2"}},
        {{"FX 1", "FX 1"}, {}, {"FX 1", "FX 1 (2)"}},
        {{"Music", "Amb"}, {"MUSIC"}, {"Music 1", "Amb"}},
        {{"Dialog", "dialog", "Dialog 1"}, {}, {"Dialog 2", "dialog 3", "Dialog 1"}},
        {{"", ""}, {}, {" 1", " 2"}},
        {{}, {"Anything"}, {}},
        {{"Unknown 1_L", "Unknown 1_R"}, {"unknown 1_l", "Unknown 1_R"}, {"Unknown 1 (2)_L", "Unknown 1 (2)_R"}},
        {{"Amb 2_L", "Amb 2_L"}, {}, {"Amb 2_L", "Amb 2 (2)_L"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrackNameDedupe::names(c.names, c.taken), c.expected);
}

} // namespace
} // namespace kadro
