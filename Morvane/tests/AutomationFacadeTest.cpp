/*
 * Tests automation reading through NativeAAFValidator on complete files written to disk, covering
 * refusals, the report, its JSON text and the asynchronous calls. The builders compose an AAF
 * object tree, savedAAF stores it and returns a path, and the validator reads that path. The
 * direct and pooled tests use the same file content, so the expected clip and lane are described
 * once in fileWithLevel.
 */
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/Validator/NativeAAFValidator.h"
#include "Morvane/tests/AutomationTestObjects.h"
#include "Morvane/tests/ValidatorTestFiles.h"
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_future.hpp>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using namespace testing;
using namespace testing::automation;
using Json = nlohmann::json;
namespace fs = std::filesystem;

// Passes the call as a function so that parseRefusal can run it and report which case of error it
// ended with.
morvane::AAFParseError::Case automationError(const fs::path& path) {
    return parseRefusal(path, [](const fs::path& file) { NativeAAFValidator().automation(file); });
}

// A file with one sound track "Dialog/FX" at 25 fps whose clip carries a level lane.
TestObject fileWithLevel() {
    // The level of 1/2 is attached to an operation group around the clip, not to the clip itself,
    // so the reader has to carry the group's lane down to the clip.
    const auto group =
        operationGroup({clipOf(1, 25)}, {constantValue(dec::parameterLevel, indirectRational(1, 2))}, 25);
    // The filler of 25 units pushes the clip to one second after the start, which makes a position
    // of 0 recognisable as an error.
    auto slot = engine::slot(engine::sequence({filler(25), group}), 25, 1);
    slot.string(pid::mobSlotSlotName, "Dialog/FX");
    return engine::fileRoot({engine::composition({slot})});
}

TEST(AutomationFacadeTest, FilesWithoutAutomationOrComposition) {
    EXPECT_EQ(automationError("/nonexistent/levels.aaf"), morvane::AAFParseError::Case::truncated);
    // This is a well-formed container that holds a master mob but no composition. It is refused
    // with the same case as a file that is not a container, so callers cannot tell the two apart
    // by the case.
    const auto noComposition = savedAAF("automation-no-composition.aaf",
                                        engine::fileRoot({engine::mob(AAFWellKnownIDs::masterMob, 1, {})}));
    EXPECT_EQ(automationError(noComposition), morvane::AAFParseError::Case::notCFB);
    EXPECT_THROW(NativeAAFValidator().automationJSON(noComposition), morvane::AAFParseError);

    const auto plain =
        savedAAF("automation-plain.aaf",
                 engine::fileRoot({engine::composition({engine::slot(engine::sequence({clipOf(1, 10)}))})}));
    // A track without automation is left out altogether, so the list is empty though the file has
    // a sound track.
    EXPECT_EQ(NativeAAFValidator().automation(plain), (AAFAutomationReport{48000, {}}));
    const auto text = NativeAAFValidator().automationJSON(plain);
    EXPECT_EQ(Json::parse(text), Json({{"sample_rate", 48000}, {"tracks", Json::array()}}));
    // Order and line breaks are checked on the text itself, because parsing it would hide both.
    EXPECT_LT(text.find("sample_rate"), text.find("tracks"));
    EXPECT_NE(text.find('\n'), std::string::npos);
}

TEST(AutomationFacadeTest, ReportAndJSONOfAFile) {
    const auto file = savedAAF("automation-level.aaf", fileWithLevel());
    const auto report = NativeAAFValidator().automation(file);
    ASSERT_EQ(report.tracks.size(), 1u);
    const auto& clip = report.tracks[0].clips.at(0);
    EXPECT_EQ(clip.timelineStartSamples, 48000); // 25 frames at 25 fps, counted at the session rate
    EXPECT_EQ(clip.lanes.at(0).points.at(0).value, AAFParameterValue::rational(1, 2));

    const auto text = NativeAAFValidator().automationJSON(file);
    // The slash in the track name must appear without a backslash before it.
    EXPECT_NE(text.find("\"Dialog/FX\""), std::string::npos);
    EXPECT_EQ(kadro::decode<AAFAutomationReport>(Json::parse(text)), report);
}

TEST(AutomationFacadeTest, CallsOnAPoolAgree) {
    const auto file = savedAAF("automation-pool.aaf", fileWithLevel());
    asio::thread_pool pool(2);
    // Spawning on the context queues the coroutines but runs none until context.run(). The
    // temporary validators are gone by then, so a coroutine must not refer back to the one it was
    // called on.
    asio::io_context context;
    auto first =
        asio::co_spawn(context, NativeAAFValidator().automation(file, pool.get_executor()), asio::use_future);
    auto second =
        asio::co_spawn(context, NativeAAFValidator().automation(file, pool.get_executor()), asio::use_future);
    auto text = asio::co_spawn(context, NativeAAFValidator().automationJSON(file, pool.get_executor()),
                               asio::use_future);
    // The failing call runs among the good ones to show that its error stays in its own future.
    auto missing =
        asio::co_spawn(context, NativeAAFValidator().automationJSON("/nonexistent.aaf", pool.get_executor()),
                       asio::use_future);
    // Returns once the four coroutines have finished, so the get() calls below do not wait.
    // Calling get() before it would block for good, as nothing else drives the context.
    context.run();
    const auto report = first.get();
    EXPECT_EQ(report, second.get());
    EXPECT_EQ(report.tracks.size(), 1u);
    EXPECT_EQ(kadro::decode<AAFAutomationReport>(Json::parse(text.get())), report);
    // The exception crosses from the coroutine to this thread through the future and is thrown
    // again here with its type intact.
    EXPECT_THROW(missing.get(), morvane::AAFParseError);
    pool.join();
}

} // namespace
} // namespace morvane
