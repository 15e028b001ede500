/*
 * Pins down the wording of the UI automation errors and the strings that stand for the enum values
 * in JSON. The first test builds errors through their factory functions and compares texts and
 * equality; the second decodes and encodes enum values. Neither needs a running Pro Tools.
 */
#include "KadroApp/ProTools/ProToolsUIAutomating.h"

#include "KadroShared/Core/Coding/Coding.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using Error = ProToolsUIAutomationError;

TEST(UIAutomation, ErrorMessages) {
    struct Case {
        Error error;
        const char* message;
    };
    // The detail passed in appears in the message, except for notFrontmost, whose text leaves out
    // the identifier it was given.
    for (const auto& c : {
             Case{Error::proToolsNotInEnglish("de"),
                  "Pro Tools is not in English (de). Set its language to English and try again"},
             Case{Error::notFrontmost("com.example.Other"), "Pro Tools could not be brought to the front"},
             Case{Error::menuItemNotFound("Track > Duplicate..."),
                  "Pro Tools menu item not found: Track > Duplicate..."},
             Case{Error::elementNotFound("Color Palette window"),
                  "Not found in Pro Tools: Color Palette window"},
             Case{Error::notVerified("close the Color Palette window"),
                  "Pro Tools did not confirm it could close the Color Palette window"},
             Case{Error::dialogInTheWay("Save"),
                  "A Pro Tools window is in the way (\u201CSave\u201D). Close it and try again"},
             Case{Error::accessibilityPermissionMissing(),
                  "Kadro has no Accessibility permission (System Settings \u203A Privacy & Security \u203A "
                  "Accessibility)"},
             Case{Error::proToolsNotRunning(), "Pro Tools is not running"},
         }) {
        EXPECT_EQ(c.error.message(), c.message);
        // what() has to give the same text as message(), so a handler that only knows what()
        // reports the same words.
        EXPECT_STREQ(c.error.what(), c.message);
    }
    EXPECT_EQ(Error::notFrontmost("a"), Error::notFrontmost("a"));
    // The detail counts in equality even though both messages read the same.
    EXPECT_NE(Error::notFrontmost("a"), Error::notFrontmost("b"));
    // The same detail under a different kind of error is unequal too.
    EXPECT_NE(Error::menuItemNotFound("x"), Error::elementNotFound("x"));
}

TEST(UIAutomation, RecordsCodeAsTheirTexts) {
    EXPECT_EQ(decode<MissingFilesChoice>(Json("Skip All")), MissingFilesChoice::skipAll);
    EXPECT_EQ(encode(MissingFilesChoice::automaticRelink), Json("Automatically Find & Relink"));
    // Matching is case-sensitive: "Skip All" decodes above, while "skip all" throws instead of
    // falling back to some value.
    EXPECT_THROW(decode<MissingFilesChoice>(Json("skip all")), DecodingError);
    EXPECT_EQ(decode<ProToolsPaletteClick>(Json("clickedV1Offset")), ProToolsPaletteClick::clickedV1Offset);
    EXPECT_EQ(decode<ProToolsVideoWindowClosure>(Json("notOpen")), ProToolsVideoWindowClosure::notOpen);
    EXPECT_EQ(encode(std::vector{ProToolsSelectionLink::trackAndEditSelection}),
              Json::parse(R"(["trackAndEditSelection"])"));
    EXPECT_EQ(allCases<ProToolsSelectionLink>().size(), 2u);
    EXPECT_EQ(optionTitle(ProToolsSelectionLink::timelineAndEditSelection),
              "Link Timeline and Edit Selection");
}

} // namespace
} // namespace kadro
