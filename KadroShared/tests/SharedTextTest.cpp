/*
 * Checks that SharedText and SharedPath share their storage when copied, yet compare by content
 * and can be used like the plain string or path they hold. Sharing is shown by equal addresses,
 * and value comparison by a separately built text.
 */
#include "KadroShared/Core/Utils/SharedPath.h"
#include "KadroShared/Core/Utils/SharedText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using kadro::SharedPath;
using kadro::SharedText;

TEST(SharedText, CopiesShareOneTextAndCompareByValue) {
    const SharedText name = std::string("FPP_LockedCut_V2_Composer_032420-04.L");
    const auto copy = name;
    EXPECT_EQ(copy.data(), name.data()); // no copy of the text
    // Built from a view of the same characters, so it gets storage of its own: equality here
    // cannot come from comparing addresses.
    const SharedText apart(std::string_view("FPP_LockedCut_V2_Composer_032420-04.L"));
    EXPECT_NE(apart.data(), name.data());
    EXPECT_EQ(apart, name);
    EXPECT_NE(apart, SharedText("other"));
    for (const SharedText& text : {name, copy, apart}) {
        EXPECT_EQ(text, "FPP_LockedCut_V2_Composer_032420-04.L");
        EXPECT_EQ(text, std::string("FPP_LockedCut_V2_Composer_032420-04.L"));
        EXPECT_EQ(text, std::string_view("FPP_LockedCut_V2_Composer_032420-04.L"));
    }
    EXPECT_TRUE(name.starts_with("FPP_") && name.ends_with(".L"));
    EXPECT_EQ(std::string_view(name).size(), name.size());
}

TEST(SharedText, TheDefaultOneIsEmptyAndEqualToAnEmptyText) {
    const SharedText none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none, "");
    EXPECT_EQ(none, SharedText(std::string()));
    // An optional holding an empty text is still set, so the fallback is not used.
    EXPECT_EQ(std::optional<SharedText>(none).value_or("(none)"), "");
    EXPECT_EQ(std::optional<SharedText>().value_or("(none)"), "(none)");
}

TEST(SharedPath, CopiesShareOnePathAndReadAsOne) {
    const SharedPath file = std::filesystem::path("/Media/Audio Files/dx.wav");
    const auto copy = file;
    // Compares the addresses of the held paths, since equal contents would not prove sharing.
    EXPECT_EQ(&copy.get(), &file.get());
    EXPECT_EQ(copy, SharedPath("/Media/Audio Files/dx.wav"));
    EXPECT_EQ(file, std::filesystem::path("/Media/Audio Files/dx.wav"));
    EXPECT_EQ(file.filename(), "dx.wav");
    EXPECT_EQ(file.string(), "/Media/Audio Files/dx.wav");
    EXPECT_EQ(SharedPath().get(), std::filesystem::path());
}
