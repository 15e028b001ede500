#include "KadroApp/Reorganisation/FreeLaneNames.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

TEST(FreeLaneNames, NumbersPastNamesInUseInAnySideForm) {
    FreeLaneNames names({"SFX 1", "SFX 2_L", "SFX 4_R", "Music"});
    EXPECT_FALSE(names.isFree("SFX 2"));
    EXPECT_TRUE(names.isFree("SFX 3"));
    EXPECT_EQ(names.numbered("SFX", 1), "SFX 3");
    EXPECT_EQ(names.numbered("SFX", 1), "SFX 3"); // asking does not take
    names.take("SFX 3");
    EXPECT_EQ(names.numbered("SFX", 1), "SFX 5");
    EXPECT_EQ(names.numbered("Music", 2), "Music 2");
    EXPECT_EQ(names.numbered("Music", 7), "Music 7"); // a later start for the same stem is kept
}

// The naming style re-cases lanes ("Unknown 1_L"); the session holds one name in any case.
TEST(FreeLaneNames, NamesInUseCountInAnyLetterCase) {
    FreeLaneNames names({"Unknown 1_L", "Unknown 1_R", "unknown 2"});
    EXPECT_FALSE(names.isFree("UNKNOWN 1"));
    EXPECT_EQ(names.numbered("UNKNOWN", 1), "UNKNOWN 3");
    names.take("UNKNOWN 3_l");
    EXPECT_EQ(names.numbered("UNKNOWN", 1), "UNKNOWN 4");
}

} // namespace
} // namespace kadro
