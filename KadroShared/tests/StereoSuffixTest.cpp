// The stereo side suffixes a track name may end in.
#include "KadroShared/Core/Utils/StereoSuffix.h"

#include <gtest/gtest.h>

#include <string>

namespace kadro {
namespace {

TEST(StereoSuffix, TheFourSuffixFormsInEitherCase) {
    // The defaults let a name without a suffix be written as two values, and let a row leave out
    // created when ofCreated should find nothing.
    struct Case {
        const char* name;
        bool side;
        const char* base = "";
        const char* suffix = "";
        bool isLeft = false;
        const char* lowerPartner = "";
        bool created = false;
    };
    // ofCreated is the narrower test: among these rows it takes only an underscore with a capital
    // letter, while of also takes a dot and small letters. A bare "_L" counts, with an empty base.
    const Case cases[] = {
        {"Dialog_L", true, "Dialog", "_L", true, "_r", true},
        {"Dialog_R", true, "Dialog", "_R", false, "_l", true},
        {"FX 1_l", true, "FX 1", "_l", true, "_r"},
        {"Amb.L", true, "Amb", ".L", true, ".r"},
        {"amb.r", true, "amb", ".r", false, ".l"},
        {"_L", true, "", "_L", true, "_r", true},
        {"Caf\u00E9_R", true, "Caf\u00E9", "_R", false, "_l", true},
        {"L", false},
        {"", false},
        {"Dialog", false},
        {"Dialog-L", false},
        {"Dialog L", false},
        {"Dialog_Left", false},
        {"Dialog(L)", false},
        {"Dialog_LT", false},
        {"Dialog_L ", false},
        {"Dialog_X", false},
        {"Dialog,L", false},
    };
    for (const auto& c : cases) {
        const auto side = StereoSuffix::of(c.name);
        ASSERT_EQ(side.has_value(), c.side) << c.name;
        EXPECT_EQ(StereoSuffix::ofCreated(c.name).has_value(), c.created) << c.name;
        // The remaining checks dereference side, so rows that rightly have none stop here.
        if (!side) continue;
        EXPECT_EQ(side->base, c.base) << c.name;
        EXPECT_EQ(side->suffix, c.suffix) << c.name;
        EXPECT_EQ(side->isLeft, c.isLeft) << c.name;
        // The partner keeps the separator, swaps the side and is in lower case: "_L" gives "_r",
        // ".r" gives ".l".
        EXPECT_EQ(side->lowerPartner(), c.lowerPartner) << c.name;
    }
}

} // namespace
} // namespace kadro
