/*
 * Checks that stored defaults reach the disk with their types intact and that a damaged file does
 * not stop the store from working. Each test writes through one UserDefaults and reads through
 * another on the same path, so the values must have gone through the file.
 */
#include "KadroShared/Core/Managers/UserDefaults.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kadro {
namespace {

TEST(UserDefaults, ValuesSurviveAReopenAndADateStaysADate) {
    testing::ScratchFolder folder;
    const auto file = folder / "com.example.app.defaults.json";
    const Date when = Date::fromUnixSeconds(1'700'000'000);
    {
        UserDefaults defaults(file);
        defaults.set("launch", when);
        defaults.set("flag", Json(true));
        // This text names the same instant as the date above, so only a stored type can tell the
        // two apart.
        defaults.set("text", Json("2023-11-14T22:13:20Z")); // a text that looks like a date stays text
        defaults.set("gone", Json(1));
        defaults.remove("gone");
    }
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    UserDefaults reopened(file);
    EXPECT_EQ(reopened.date("launch"), when);
    EXPECT_TRUE(reopened.boolean("flag"));
    EXPECT_EQ(reopened.date("text"), std::nullopt);
    EXPECT_EQ(reopened.string("text"), "2023-11-14T22:13:20Z");
    EXPECT_EQ(reopened.object("gone"), std::nullopt);
    EXPECT_FALSE(reopened.boolean("text"));
}

TEST(UserDefaults, UnreadableFileStartsEmptyAndIsReplaced) {
    testing::ScratchFolder folder;
    const auto file = folder / "broken.defaults.json";
    testing::ScratchFolder::write(file, "{not json");
    UserDefaults defaults(file);
    EXPECT_EQ(defaults.object("anything"), std::nullopt);
    defaults.set("k", Json(2));
    // The first store is still alive here, so set must have written the file already.
    EXPECT_EQ(UserDefaults(file).object("k"), Json(2));
}

} // namespace
} // namespace kadro
