/*
 * Runs the whole check on files written to the temp folder and on corpus files, and compares the
 * results and the milestones reported on the way. A Recorder's callback goes into
 * AAFCheckRun::check, and the milestones have to arrive in order, also when the file turns out not
 * to be an AAF. Later tests reach the same check through NativeAAFValidator, as a coroutine on an
 * io_context with its work on a pool, and compare it with a direct call. The elapsed time differs
 * between runs, so it is copied across before whole results are compared.
 */
#include "Morvane/Checks/AAFCheckRun.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/MorvaneFixtures/CFBTestImage.h"
#include "Morvane/Validator/NativeAAFValidator.h"

#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/RunToEnd.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_future.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <unistd.h>

using namespace morvane;
namespace fs = std::filesystem;

namespace {

// The file exists as long as the object does. The process ID keeps parallel test processes apart
// and the name keeps files within one process apart, so two live objects must not share a name.
// The stream is a temporary that closes at the end of its statement, so the bytes are written out
// before a check opens the file.
struct TempFile {
    fs::path path;
    TempFile(const std::string& name, const Bytes& content) {
        path = fs::temp_directory_path() / ("kadro-check-" + std::to_string(::getpid()) + "-" + name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()),
                   static_cast<std::streamsize>(content.size()));
    }
    ~TempFile() { fs::remove(path); }
};

// The callback holds a pointer to this Recorder, which must therefore stay alive and in place
// until the check has finished.
struct Recorder {
    std::vector<AAFCheckMilestone> seen;
    AAFCheckRun::Progress callback() {
        return [this](AAFCheckMilestone m) { seen.push_back(m); };
    }
};

const std::vector<AAFCheckMilestone> allFour(allCheckMilestones.begin(), allCheckMilestones.end());

// The result for a file in no known container: a single critical check, counted as 1 in total and
// 1 failed, plus the file's name and size. The ASSERT lines stop the helper before it indexes a
// vector that is too short.
void expectNotAContainer(const morvane::AAFCheckResult& r, const std::string& fileName) {
    EXPECT_EQ(r.overall.status, morvane::OverallStatus::fail);
    EXPECT_EQ(r.overall.label, "Issues detected");
    EXPECT_EQ(r.overall.summaryText, "Not a valid AAF/OMF file");
    EXPECT_EQ((std::vector<std::int64_t>{r.overall.criticalTotal, r.overall.criticalPassed,
                                         r.overall.criticalWarned, r.overall.criticalFailed}),
              (std::vector<std::int64_t>{1, 0, 0, 1}));
    ASSERT_EQ(r.summary.size(), 1u);
    EXPECT_EQ(r.summary[0].key, "container_format");
    ASSERT_EQ(r.fileInfo.size(), 2u);
    EXPECT_EQ(r.fileInfo[0].value, fileName);
    EXPECT_EQ(r.fileInfo[1].key, "file_size");
    EXPECT_TRUE(r.advisory.empty());
}

} // namespace

TEST(CheckRun, FilesThatAreNotContainersGiveDegradedResults) {
    const TempFile text("notes.txt", Bytes(100, 'a'));
    Recorder rec;
    const auto r = AAFCheckRun::check(text.path, rec.callback());
    EXPECT_EQ(rec.seen, allFour);
    expectNotAContainer(r, text.path.filename().string());
    EXPECT_EQ(r.fileInfo[1].value, "100 bytes");

    // The .aaf extension does not help: 4096 zero bytes are judged by content and end like the
    // text file.
    const TempFile zeros("zeros.aaf", Bytes(4096, 0));
    Recorder rec2;
    expectNotAContainer(AAFCheckRun::check(zeros.path, rec2.callback()), zeros.path.filename().string());
    EXPECT_EQ(rec2.seen, allFour);
}

TEST(CheckRun, CompoundFileWithoutAAFIsLegacy) {
    morvane::testing::CFBTestImage image;
    const TempFile compound("legacy.omf", image.bytes);
    Recorder rec;
    const auto r = AAFCheckRun::check(compound.path, rec.callback());
    EXPECT_EQ(rec.seen, allFour);
    EXPECT_EQ(r.overall.status, morvane::OverallStatus::warning);
    EXPECT_EQ(r.overall.summaryText, "OMF / legacy compound");
    EXPECT_EQ(r.summary.at(0).status, morvane::CheckStatus::warn);
    EXPECT_EQ(r.overall.criticalWarned, 1);
    EXPECT_EQ(r.overall.criticalFailed, 0);

    const auto started = std::chrono::steady_clock::now();
    // The limit falls between 2^31 - 1 = 2147483647, which still gives a warning, and 2147483648,
    // which fails. The sizes are passed in directly, so no file of 2 GB is needed.
    for (const auto& [size, value, status] :
         {std::tuple{std::int64_t{2147483647}, "OMF / legacy compound", morvane::OverallStatus::warning},
          std::tuple{std::int64_t{2147483648}, "OMF (over 2 GB limit)", morvane::OverallStatus::fail},
          std::tuple{std::int64_t{3000000000}, "OMF (over 2 GB limit)", morvane::OverallStatus::fail}}) {
        const auto big = AAFCheckRun::compoundNonAAFResult("big.omf", size, started, {});
        EXPECT_EQ(big.overall.summaryText, value);
        EXPECT_EQ(big.overall.status, status);
    }
    // Sizes are written in decimal units: 3000000000 / 10^9 = 3.0.
    EXPECT_EQ(AAFCheckRun::byteCountText(3000000000), "3.0 GB");
}

TEST(CheckRun, UnopenableFilesThrowAndDamagedOnesAreNotCompleteAAFs) {
    Recorder rec;
    try {
        // A file that can't be opened throws instead of giving a degraded result, and the run
        // stops at its first milestone.
        AAFCheckRun::check("/nonexistent/kadro/file.aaf", rec.callback());
        FAIL() << "expected an error";
    } catch (const morvane::AAFParseError& e) {
        EXPECT_EQ(e.kind(), morvane::AAFParseError::Case::truncated);
    }
    EXPECT_EQ(rec.seen, std::vector<AAFCheckMilestone>{AAFCheckMilestone::readingContainer});

    // A compound-file header of 600 bytes whose sectors are missing is damaged, not "not a container":
    // the check says so with the reason, as does a real AAF cut in half.
    morvane::testing::CFBTestImage image;
    // A list, not a vector: growing a vector would copy the elements and destroy the old ones, and
    // ~TempFile would delete files the copies still name.
    std::list<TempFile> damaged;
    damaged.emplace_back("cut.aaf", Bytes(image.bytes.begin(), image.bytes.begin() + 600));
    if (const auto corpus = kadro::testing::corpusDir(); !corpus.empty()) {
        std::ifstream in(corpus / "aaf/libaaf/aaf/PR_WAV_Internal.aaf", std::ios::binary);
        const Bytes whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        damaged.emplace_back("half.aaf", Bytes(whole.begin(), whole.begin() + whole.size() / 2));
    }
    for (const auto& file : damaged) {
        Recorder seen;
        const auto r = AAFCheckRun::check(file.path, seen.callback());
        EXPECT_EQ(seen.seen, allFour) << file.path;
        EXPECT_EQ(r.overall.status, morvane::OverallStatus::fail) << file.path;
        EXPECT_EQ(r.overall.summaryText, "Not a valid/complete AAF file") << file.path;
        ASSERT_EQ(r.summary.size(), 1u);
        EXPECT_EQ(r.summary[0].explanation, morvane::AAFParseError::truncated().userMessage()) << file.path;
        // The text for the user must not carry the name of the error type.
        EXPECT_EQ(r.summary[0].value.find("AafParseError"), std::string::npos);
    }
}

TEST(CheckRun, MilestoneRawValues) {
    // Numbers outside the enum convert to nullopt, on both sides of the range.
    EXPECT_EQ(checkMilestone(2), AAFCheckMilestone::runningChecks);
    EXPECT_EQ(checkMilestone(4), std::nullopt);
    EXPECT_EQ(checkMilestone(-1), std::nullopt);
}

TEST(CheckRun, CorpusAAFPassesWithMilestonesInOrder) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto file = corpus / "aaf/libaaf/aaf/PT_PCM_Internal.aaf";
    Recorder rec;
    const auto r = AAFCheckRun::check(file, rec.callback());
    EXPECT_EQ(rec.seen, allFour);
    ASSERT_EQ(r.summary.size(), 6u);
    EXPECT_EQ(r.summary[0].value, "AAF");
    EXPECT_EQ(r.summary[1].value, "Embedded");
    EXPECT_EQ(r.summary[1].status, morvane::CheckStatus::pass);
    EXPECT_EQ(r.fileInfo.size(), 8u);
    EXPECT_GE(r.advisory.size(), 4u);
    auto plain = AAFCheckRun::check(file);
    plain.overall.analysedSeconds = r.overall.analysedSeconds;
    EXPECT_EQ(plain, r);
}

TEST(CheckRun, CancellationEndsTheCheck) {
    KADRO_REQUIRE_CORPUS(corpus);
    struct Cancelled : std::exception {};
    // The third argument is a hook the check calls while it works; what it throws comes out of
    // check unchanged, which is how a caller stops a run.
    EXPECT_THROW(AAFCheckRun::check(corpus / "aaf/libaaf/aaf/MC_TC_25.aaf", {}, [] { throw Cancelled{}; }),
                 Cancelled);
}

TEST(CheckRun, CorpusFrameRatesPassOrWarn) {
    KADRO_REQUIRE_CORPUS(corpus);
    struct Case {
        const char* file;
        const char* value;
        morvane::CheckStatus status;
    };
    // 50 frames a second is read correctly but gives a warning. The rate is the fifth entry of the
    // summary, hence index 4 below.
    for (const auto& c : {Case{"MC_TC_25.aaf", "25.0 non-drop", morvane::CheckStatus::pass},
                          Case{"MC_TC_29.97_DF.aaf", "29.97 drop-frame", morvane::CheckStatus::pass},
                          Case{"MC_TC_23.976.aaf", "23.976 non-drop", morvane::CheckStatus::pass},
                          Case{"MC_TC_50.aaf", "50.0 non-drop", morvane::CheckStatus::warn}}) {
        const auto r = AAFCheckRun::check(corpus / "aaf/libaaf/aaf" / c.file);
        const auto& rate = r.summary.at(4);
        EXPECT_EQ(rate.key, "frame_rate");
        EXPECT_EQ(rate.value, c.value) << c.file;
        EXPECT_EQ(rate.status, c.status) << c.file;
    }
}

namespace {

// Runs the facade's check to completion on a private context, its work on a private pool.
morvane::AAFCheckResult checkThroughFacade(const fs::path& file, AAFCheckRun::Progress progress) {
    // Declaration order matters: the pool is destroyed before the context, and its destructor
    // joins the worker thread, so no work can still post to a dead io_context.
    asio::io_context io;
    asio::thread_pool pool(1);
    const NativeAAFValidator facade;
    return kadro::testing::runToEnd(io, facade.check(file, std::move(progress), pool.get_executor()));
}

} // namespace

TEST(CheckRun, FacadeChecksOnThePoolAndPassesErrorsOn) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto file = corpus / "aaf/libaaf/aaf/PT_PCM_Internal.aaf";
    Recorder rec;
    auto viaFacade = checkThroughFacade(file, rec.callback());
    EXPECT_EQ(rec.seen, allFour);
    auto direct = AAFCheckRun::check(file);
    direct.overall.analysedSeconds = viaFacade.overall.analysedSeconds;
    EXPECT_EQ(viaFacade, direct);
    EXPECT_THROW(checkThroughFacade("/nonexistent/kadro/file.aaf", {}), morvane::AAFParseError);

    // The protocol's plain check runs on the shared pool.
    const AAFValidating& validator = NativeAAFValidator();
    EXPECT_EQ(kadro::testing::runToEnd(validator.check(file)).summary, direct.summary);
}

TEST(CheckRun, CancellingTheFacadeCheckStopsIt) {
    KADRO_REQUIRE_CORPUS(corpus);
    asio::io_context io;
    asio::cancellation_signal cancel;
    const NativeAAFValidator facade;
    std::exception_ptr failure;
    auto pending = facade.check(corpus / "aaf/libaaf/aaf/MC_TC_25.aaf", {}, kadro::WorkerPool::shared());
    asio::co_spawn(io, std::move(pending),
                   asio::bind_cancellation_slot(
                       cancel.slot(), [&](std::exception_ptr e, morvane::AAFCheckResult) { failure = e; }));
    // Emitted before io.run(), so the request is made before the coroutine has had a turn and the
    // outcome does not depend on how fast the check is.
    cancel.emit(asio::cancellation_type::terminal);
    io.run();
    // A check that ran to its end would leave failure null, so this line catches a cancellation
    // that was ignored.
    ASSERT_TRUE(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), asio::error::operation_aborted);
    }
}
