/*
 * Runs the inference object on small dense models written to scratch folders and checks when it
 * loads, refuses, remembers a failure or stops. prewarm opens the front end, then the body, and
 * sends a sine and a noise window through both as a self-check. A failed self-check is kept for
 * good, whereas missing or malformed models are tried again at the next call. The helpers create a
 * new loop for each call, so what persists between calls is held by the inference object. After
 * finish, queued and later work ends with operation_aborted.
 */
#include "KadroApp/Classification/Kelvrin/KelvrinInference.h"
#include "KadroApp/KadroAppFixtures/KelvrinErrorPrinting.h"
#include "KadroApp/KadroAppFixtures/KelvrinFixtures.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <asio/error.hpp>
#include <asio/use_future.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <system_error>

namespace kadro {

namespace {

using Error = KelvrinError;

// Only names the two folders; a test creates them with the write functions, which lets it leave
// either one out. It is declared before the inference object in each test, so the scratch folder
// is removed after that object is gone.
struct ModelFolders {
    testing::ScratchFolder resources;
    std::filesystem::path frontEnd() const { return resources.path() / "kelvrin_frontend.mlmodelc"; }
    std::filesystem::path body() const { return resources.path() / "kelvrin_body.mlmodelc"; }
};

// The error of the first use of the models, or nothing when they load.
std::optional<Error> prewarmError(KelvrinInference& inference) {
    testing::TestLoop loop;
    try {
        loop.await(inference.prewarm());
        return std::nullopt;
    } catch (const Error& e) {
        // Only KelvrinError becomes a value. Other exceptions, such as the system_error after
        // finish, leave the helper.
        return e;
    }
}

std::vector<KelvrinRules::Logits> runLogits(KelvrinInference& inference,
                                            std::vector<KelvrinInference::Window> windows) {
    testing::TestLoop loop;
    return loop.await(inference.logits(std::move(windows)));
}

TEST(KelvrinInference, LinearMapPassesTheSelfCheck) {
    ModelFolders m;
    testing::writeModels(m.resources.path());
    // The capture starts before the models load, so that the message of the load is caught.
    testing::LogCapture log;
    KelvrinInference inference(m.frontEnd(), m.body());
    EXPECT_EQ(prewarmError(inference), std::nullopt);
    // Compares the whole list: the load must log this one message and nothing else on the channel.
    EXPECT_EQ(log.messages("Kelvrin", "audio"),
              std::vector<std::string>{"Kelvrin models loaded (body on CPU)"});
    const auto rows = runLogits(inference, {KelvrinInference::sineProbe(), KelvrinInference::noiseProbe()});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0], rows[1]);
    // No windows give no rows, and this is not an error.
    EXPECT_TRUE(runLogits(inference, {}).empty());
}

TEST(KelvrinInference, WiderBodyGivesItsFirst19) {
    ModelFolders narrow, wide;
    testing::writeModels(narrow.resources.path());
    testing::writeFrontEnd(wide.resources.path());
    // The wide body's first 19 outputs are the narrow body's.
    const auto first = testing::respondingLayer(19);
    // Copies the narrow weights into the first 19 of 32 rows. The other 13 rows sum all bands, so
    // they would stand out if they reached the result.
    auto widened = testing::linearLayer(32, [&first](std::size_t o, std::size_t i) {
        return o < 19 ? first.weights[o * std::size_t(testing::melBands) + i] : 1.0f;
    });
    testing::writeBody(wide.resources.path(), {widened});
    KelvrinInference a(narrow.frontEnd(), narrow.body()), b(wide.frontEnd(), wide.body());
    const auto window = KelvrinInference::noiseProbe();
    // Equality also covers the length: the wide body's rows must be cut to 19 logits.
    EXPECT_EQ(runLogits(a, {window}), runLogits(b, {window}));
}

TEST(KelvrinInference, FailedSelfChecks) {
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        testing::DenseLayer layer;
        std::string text;
    };
    // Zero weights give every window the same logits, hence the delta of 0.0. NaN weights carry
    // through each sum. A body with 18 outputs opens without complaint and fails only when the
    // probes run.
    const std::vector<Case> cases{
        {"all zero", testing::linearLayer(19, [](std::size_t, std::size_t) { return 0.0f; }),
         "a sine and white noise gave the same logits (max delta 0.0): the models are frozen"},
        {"NaN weights", testing::linearLayer(19, [nan](std::size_t, std::size_t) { return nan; }),
         "the models returned non-finite logits (NaN/Inf)"},
        {"18 outputs", testing::respondingLayer(18),
         "the probe windows did not run: malformedOutput(\"the body returned fewer than 19 logits\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFolders m;
        testing::writeFrontEnd(m.resources.path());
        testing::writeBody(m.resources.path(), {c.layer});
        KelvrinInference inference(m.frontEnd(), m.body());
        EXPECT_EQ(prewarmError(inference), Error::selfCheckFailed(c.text));
        // Remembered for good: without its folders the object still fails the same way, running nothing.
        std::filesystem::remove_all(m.resources.path() / "kelvrin_body.mlmodelc");
        // An attempt to load again would find the body folder gone and report modelMissing
        // instead.
        EXPECT_EQ(prewarmError(inference), Error::selfCheckFailed(c.text));
    }
}

TEST(KelvrinInference, RunRejectsShortOutputs) {
    ModelFolders m;
    testing::writeFrontEnd(m.resources.path());
    testing::writeBody(m.resources.path(), {testing::respondingLayer(18)});
    const auto frontEnd = KelvrinModel::open(m.frontEnd());
    const auto body = KelvrinModel::open(m.body());
    try {
        // Calls run directly, without the self-check, so the error arrives as malformedOutput
        // itself and not as text inside selfCheckFailed.
        KelvrinInference::run({KelvrinInference::sineProbe()}, frontEnd, body, "logits");
        ADD_FAILURE() << "ran";
    } catch (const Error& e) {
        EXPECT_EQ(e, Error::malformedOutput("the body returned fewer than 19 logits"));
    }
}

TEST(KelvrinInference, MissingModelsAreTriedAgain) {
    ModelFolders m;
    KelvrinInference inference(m.frontEnd(), m.body());
    // Both folders are missing, and the front end is reported because it is looked at first.
    EXPECT_EQ(prewarmError(inference), Error::modelMissing(m.frontEnd()));
    testing::writeFrontEnd(m.resources.path());
    EXPECT_EQ(prewarmError(inference), Error::modelMissing(m.body()));
    testing::writeBody(m.resources.path(), {testing::respondingLayer()}, "");
    // The body folder exists by now, yet this failure is not remembered either: the next call
    // loads the rewritten models.
    EXPECT_EQ(prewarmError(inference), Error::malformedOutput("the body model has no output"));
    testing::writeModels(m.resources.path());
    EXPECT_EQ(prewarmError(inference), std::nullopt);
}

TEST(KelvrinInference, UnusableFoldersAreRefused) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& body)> spoil;
        std::string reason;
    };
    const auto replace = [](const std::filesystem::path& file, const std::string& from,
                            const std::string& to) {
        auto text = testing::ScratchFolder::contents(file);
        // If the text is not found, replace gets npos and throws out_of_range, so a changed
        // fixture fails the test instead of leaving the model unspoiled.
        text.replace(text.find(from), from.size(), to);
        testing::ScratchFolder::write(file, text);
    };
    const std::vector<Case> cases{
        {"bad checksum",
         [](const auto& body) {
             auto bytes = testing::ScratchFolder::contents(body / "dense0.f32");
             // Flips a single bit and keeps the size, so only the checksum can reveal it.
             bytes[0] ^= 1;
             testing::ScratchFolder::write(body / "dense0.f32", bytes);
         },
         "the SHA-256 of \"dense0.f32\" does not match the manifest"},
        {"short file",
         [](const auto& body) {
             auto bytes = testing::ScratchFolder::contents(body / "dense0.f32");
             // Drops the first 4 bytes, one float32: 1292 - 4 = 1288. The checksum no longer
             // matches either, so the expected reason shows that the size is checked first.
             testing::ScratchFolder::write(body / "dense0.f32", bytes.substr(4));
         },
         "\"dense0.f32\" holds 1288 bytes, not 1292"},
        {"a file outside the folder",
         [&](const auto& body) { replace(body / "manifest.json", "\"dense0.f32\"", "\"../x\""); },
         "\"../x\" is not a file name of the folder"},
        {"a link out of the folder",
         [](const auto& body) {
             // The copy has the right size and checksum, so its location is the only reason to
             // refuse it.
             testing::ScratchFolder::write(body.parent_path() / "outside.f32",
                                           testing::ScratchFolder::contents(body / "dense0.f32"));
             // The original has to go first, since create_symlink fails when the path already
             // exists.
             std::filesystem::remove(body / "dense0.f32");
             std::filesystem::create_symlink(body.parent_path() / "outside.f32", body / "dense0.f32");
         },
         "\"dense0.f32\" lies outside the folder"},
        {"another format",
         [&](const auto& body) { replace(body / "manifest.json", "kelvrin-dense", "other"); },
         "the format is not \"kelvrin-dense\""},
        {"not JSON", [](const auto& body) { testing::ScratchFolder::write(body / "manifest.json", "{"); },
         "the manifest is not a JSON object"},
        {"no manifest", [](const auto& body) { std::filesystem::remove(body / "manifest.json"); },
         "\"manifest.json\" cannot be read: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFolders m;
        testing::writeModels(m.resources.path());
        c.spoil(m.body());
        KelvrinInference inference(m.frontEnd(), m.body());
        // The front end stays intact in every case, so the error must name the body's folder.
        EXPECT_EQ(prewarmError(inference), Error::modelUnloadable(m.body(), c.reason));
    }
}

// Teardown: finish waits for the batch that runs; the batches queued behind it and any later use fail
// as aborted instead of running, in order, and nothing is left waiting.
TEST(KelvrinInference, FinishedModelsRunNothingMore) {
    ModelFolders m;
    testing::writeModels(m.resources.path());
    KelvrinInference inference(m.frontEnd(), m.body());
    testing::TestLoop loop;
    std::vector<std::future<std::vector<KelvrinRules::Logits>>> batches;
    for (int i = 0; i < 4; ++i)
        batches.push_back(asio::co_spawn(
            loop.context(),
            inference.logits(std::vector<KelvrinInference::Window>(4, KelvrinInference::noiseProbe())),
            asio::use_future));
    // Runs the handlers that are ready without blocking, so the batches are started before finish
    // is called.
    loop.context().poll();
    inference.finish();
    const auto ended = [&batches] {
        return std::all_of(batches.begin(), batches.end(), [](auto& batch) {
            return batch.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
    };
    loop.runUntil(ended);
    // How many batches complete before finish takes effect depends on timing, so no number is
    // expected. Once one batch is aborted, though, every later one must be too.
    bool aborted = false;
    for (auto& batch : batches) {
        try {
            const auto rows = batch.get();
            EXPECT_FALSE(aborted) << "a batch ran after one queued before it was dropped";
            EXPECT_EQ(rows.size(), 4u);
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), asio::error::operation_aborted);
            aborted = true;
        }
    }
    // Awaited directly, because prewarmError does not turn a system_error into a value.
    try {
        loop.await(inference.prewarm());
        ADD_FAILURE() << "loaded after finish";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), asio::error::operation_aborted);
    }
}

} // namespace
} // namespace kadro
