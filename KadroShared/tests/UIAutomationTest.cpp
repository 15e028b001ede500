/*
 * Checks three things about the Pro Tools automation types: the exact text of each kind of error,
 * the texts the enums are coded as, and that an implementation works when called through the
 * ProToolsUIAutomating interface. The last part uses a scripted fake whose two public fields set
 * what it reports. Its methods are coroutines, so a test hands each call to run, which drives it
 * to its end on an event loop of its own and gives back the result or rethrows the error.
 */
#include "KadroShared/Core/Protocols/ProToolsUIAutomating.h"

#include "KadroShared/Core/Coding/Coding.h"

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <gtest/gtest.h>

namespace kadro {
namespace {

using Error = ProToolsUIAutomationError;

// Texts are compared in full, so rewording a message means changing this table too. The payload,
// such as a language code or menu path, has to appear in the text where the message has room for
// it; the bundle identifier given to notFrontmost does not appear.
TEST(UIAutomation, ErrorMessages) {
    struct Case {
        Error error;
        const char* message;
    };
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
        // what() has to carry the same text as message(), since code that catches the error as a
        // plain std::exception sees nothing else.
        EXPECT_STREQ(c.error.what(), c.message);
    }
    // Equality covers the payload as well as the kind of error: the same kind with "a" and "b"
    // differs, and so do two kinds that share the payload "x".
    EXPECT_EQ(Error::notFrontmost("a"), Error::notFrontmost("a"));
    EXPECT_NE(Error::notFrontmost("a"), Error::notFrontmost("b"));
    EXPECT_NE(Error::menuItemNotFound("x"), Error::elementNotFound("x"));
}

TEST(UIAutomation, RecordsCodeAsTheirTexts) {
    // The coded text can differ from the enumerator's name, as "Skip All" does from skipAll.
    // Matching is case-sensitive, so "skip all" throws instead of choosing the nearest case.
    EXPECT_EQ(decode<MissingFilesChoice>(Json("Skip All")), MissingFilesChoice::skipAll);
    EXPECT_EQ(encode(MissingFilesChoice::automaticRelink), Json("Automatically Find & Relink"));
    EXPECT_THROW(decode<MissingFilesChoice>(Json("skip all")), DecodingError);
    EXPECT_EQ(decode<ProToolsPaletteClick>(Json("clickedV1Offset")), ProToolsPaletteClick::clickedV1Offset);
    EXPECT_EQ(decode<ProToolsVideoWindowClosure>(Json("notOpen")), ProToolsVideoWindowClosure::notOpen);
    EXPECT_EQ(encode(std::vector{ProToolsSelectionLink::trackAndEditSelection}),
              Json::parse(R"(["trackAndEditSelection"])"));
    // A new link added to the enum breaks this count, a reminder to give it a title as well.
    EXPECT_EQ(allCases<ProToolsSelectionLink>().size(), 2u);
    EXPECT_EQ(optionTitle(ProToolsSelectionLink::timelineAndEditSelection),
              "Link Timeline and Edit Selection");
}

// A scripted Pro Tools front end: no dialogs, both links on, no Video window.
class FakeAutomator : public ProToolsUIAutomating {
public:
    bool running = true;
    std::vector<ProToolsSelectionLink> linksOff;

    asio::awaitable<void> bringToFront() override { co_await checked(); }
    asio::awaitable<ProToolsVideoWindowClosure> closeVideoWindow() override {
        co_await checked();
        co_return ProToolsVideoWindowClosure::notOpen;
    }
    asio::awaitable<void> pressTab() override { co_await checked(); }
    asio::awaitable<std::vector<ProToolsSelectionLink>> prepareProTools() override {
        co_await checked();
        // Hands over the scripted list and leaves it empty, so a second call reports nothing until
        // the test fills linksOff again.
        co_return std::exchange(linksOff, {});
    }
    asio::awaitable<std::int64_t> watchForFrameRateAlert(Duration) override { co_return 0; }
    asio::awaitable<std::optional<MissingFilesChoice>> answerMissingFiles(Duration,
                                                                          MissingFilesChoice) override {
        co_await checked();
        co_return std::nullopt;
    }
    asio::awaitable<std::int64_t> dismissAutomationMismatch() override { co_return 0; }
    asio::awaitable<std::int64_t> changeSelectedTracksWidth(bool) override { co_return 0; }
    asio::awaitable<std::vector<std::string>> duplicateSelectedTracks(std::int64_t) override {
        co_return std::vector<std::string>{};
    }
    asio::awaitable<void> deleteSelectedTracks() override { co_return; }
    asio::awaitable<ProToolsPaletteClick> colorSelection(std::int64_t, std::int64_t) override {
        co_return ProToolsPaletteClick::pressedCell;
    }
    asio::awaitable<bool> closeColorPalette() override { co_return false; }
    asio::awaitable<void> scrollSelectedTrackIntoView(std::string, bool) override {
        // The co_return after the throw is not reached, but it makes this body a coroutine. The
        // error therefore arises when the work is awaited, as in the other overrides, and not at
        // the call itself.
        throw Error::dialogInTheWay("Save");
        co_return;
    }
    asio::awaitable<void> moveSelectedTracks(std::string, std::string) override { co_return; }

private:
    // Shared precondition of the overrides that await it. The ones that return a fixed answer
    // without awaiting it ignore running and succeed even when it is false.
    asio::awaitable<void> checked() {
        if (!running) throw Error::proToolsNotRunning();
        co_return;
    }
};

// An awaitable does nothing until it is spawned. io.run() returns once the work has finished, so
// the future is ready by then and get() does not block; it also rethrows whatever the coroutine
// threw, which lets tests use ordinary exception checks.
template <class T> T run(asio::awaitable<T> work) {
    asio::io_context io;
    auto future = asio::co_spawn(io, std::move(work), asio::use_future);
    io.run();
    return future.get();
}

TEST(UIAutomation, FakeDrivesTheInterface) {
    FakeAutomator fake;
    ProToolsUIAutomating& automator = fake;
    EXPECT_TRUE(run(automator.prepareProTools()).empty());
    fake.linksOff = {ProToolsSelectionLink::trackAndEditSelection};
    EXPECT_EQ(run(automator.prepareProTools()), std::vector{ProToolsSelectionLink::trackAndEditSelection});
    EXPECT_EQ(run(automator.closeVideoWindow()), ProToolsVideoWindowClosure::notOpen);
    EXPECT_EQ(run(automator.answerMissingFiles(std::chrono::seconds(1), MissingFilesChoice::automaticRelink)),
              std::nullopt);
    // Caught by hand because the test compares the error's value; EXPECT_THROW, used below, checks
    // the type alone.
    try {
        run(automator.scrollSelectedTrackIntoView("Dx 1", true));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e, Error::dialogInTheWay("Save"));
    }
    fake.running = false;
    EXPECT_THROW(run(automator.bringToFront()), Error);
}

} // namespace
} // namespace kadro
