#include "KadroShared/Core/Services/Diagnostics/LogFileSink.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/LogRedaction.h"

#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using Level = LogChannel::Level;
using testing::ScopedEnvironment;
using testing::ScratchFolder;

constexpr std::uint64_t kFiveMiB = 5'242'880;

// Pins the local time zone for the duration of a test.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) : env_("TZ", tz) { ::tzset(); }
    ~ScopedTimeZone() { restore_ = true; }

private:
    ScopedEnvironment env_;
    struct Reset {
        ~Reset() { ::tzset(); }
    } reset_;
    bool restore_ = false;
};

const LogFileSink::TimePoint kNow = sys_days{year{2025} / 3 / 7} + 13h + 5min + 9s + 42ms;
const RuntimeEnvironment kEnvironment{"2.0.0", "417", "Debian 12", "x86_64", std::nullopt};

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> readLines(const fs::path& p) {
    std::vector<std::string> lines;
    std::istringstream in(readText(p));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string header(LogFileSink::TimePoint at = kNow) {
    std::string h = LogFileSink::line(at, Level::info, "general", "==== Kadro session start ====");
    for (const auto& l : kEnvironment.logLines()) h += LogFileSink::line(at, Level::info, "general", l);
    return h;
}

void makeFile(const fs::path& p, std::uint64_t size) {
    std::ofstream(p, std::ios::binary) << "";
    fs::resize_file(p, size);
}

TEST(Log, LineFormat) {
    struct Case {
        const char* tz;
        Level level;
        const char* message;
        const char* expected;
    };
    const Case cases[] = {
        {"UTC0", Level::info, "hello", "2025-03-07T13:05:09.042Z INFO  [aaf] hello\n"},
        {"CET-1", Level::notice, "n", "2025-03-07T14:05:09.042+0100 NOTIC [aaf] n\n"},
        {"XYZ+3:30", Level::fault, "f", "2025-03-07T09:35:09.042-0330 FAULT [aaf] f\n"},
        {"UTC0", Level::debug, "one\r\ntwo\nthree\rfour", "2025-03-07T13:05:09.042Z DEBUG [aaf] one two three four\n"},
        {"UTC0", Level::error, "\n\r", "2025-03-07T13:05:09.042Z ERROR [aaf]   \n"},
    };
    for (const auto& c : cases) {
        ScopedTimeZone zone(c.tz);
        EXPECT_EQ(LogFileSink::line(kNow, c.level, "aaf", c.message), c.expected) << c.tz;
    }
    ScopedTimeZone zone("UTC0");
    EXPECT_EQ(LogFileSink::line(sys_days{year{1969} / 12 / 31} + 23h + 59min + 59s + 999ms, Level::info, "g", "x"),
              "1969-12-31T23:59:59.999Z INFO  [g] x\n");
}

TEST(Log, HeldLinesFollowTheHeaderUpToAThousand) {
    ScratchFolder scratch;
    LogFileSink sink(scratch / "Logs");
    for (int i = 0; i <= 1000; ++i)
        sink.write(Level::info, "general", "held " + std::to_string(i), kNow - 2s + std::chrono::milliseconds(i));
    EXPECT_FALSE(fs::exists(scratch / "Logs")); // nothing touched before the start
    sink.start(kEnvironment, kNow);
    sink.write(Level::info, "general", "after start", kNow);

    const auto lines = readLines(scratch / "Logs" / "kadro.log");
    ASSERT_EQ(lines.size(), 3u + 1000u + 1u);
    // The header bears the time of the first held line, so no line before it is later than it.
    EXPECT_EQ(readText(scratch / "Logs" / "kadro.log").substr(0, header(kNow - 2s).size()), header(kNow - 2s));
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_LE(lines[i - 1].substr(0, 28), lines[i].substr(0, 28)) << "times go forward at line " << i;
    for (int i = 0; i < 1000; ++i) EXPECT_TRUE(lines[3 + i].ends_with("] held " + std::to_string(i))) << lines[3 + i];
    EXPECT_TRUE(lines.back().ends_with("] after start"));
}

TEST(Log, StartRotatesOnlyAFileAboveFiveMiB) {
    for (std::uint64_t size : {kFiveMiB + 1, kFiveMiB}) {
        ScratchFolder scratch;
        const fs::path dir = scratch / "Logs";
        fs::create_directory(dir);
        makeFile(dir / "kadro.log", size);
        std::ofstream(dir / "kadro.log.1") << "older";
        LogFileSink sink(dir);
        sink.start(kEnvironment, kNow);
        if (size > kFiveMiB) {
            EXPECT_EQ(fs::file_size(dir / "kadro.log.1"), size);
            ASSERT_EQ(fs::file_size(dir / "kadro.log"), header().size());
            EXPECT_EQ(readText(dir / "kadro.log"), header());
        } else {
            ASSERT_EQ(fs::file_size(dir / "kadro.log.1"), 5u);
            EXPECT_EQ(fs::file_size(dir / "kadro.log"), size + header().size());
        }
    }
}

// A line that would take the file past 5 MiB by one byte rotates first; one that fills it exactly does not.
TEST(Log, WriteRotatesAtTheBoundary) {
    const std::string line = LogFileSink::line(kNow, Level::info, "audio", std::string(40, 'x'));
    for (bool overflow : {false, true}) {
        ScratchFolder scratch;
        const fs::path dir = scratch / "Logs";
        fs::create_directory(dir);
        const std::uint64_t before = kFiveMiB - line.size() + (overflow ? 1 : 0); // bytes in file before the line
        makeFile(dir / "kadro.log", before - header().size());
        LogFileSink sink(dir);
        sink.start(kEnvironment, kNow);
        sink.write(Level::info, "audio", std::string(40, 'x'), kNow);
        if (overflow) {
            ASSERT_EQ(fs::file_size(dir / "kadro.log"), line.size());
            EXPECT_EQ(readText(dir / "kadro.log"), line);
            EXPECT_EQ(fs::file_size(dir / "kadro.log.1"), before);
        } else {
            EXPECT_EQ(fs::file_size(dir / "kadro.log"), kFiveMiB);
            EXPECT_FALSE(fs::exists(dir / "kadro.log.1"));
        }
    }
    // A line longer than the limit still goes whole into the empty file that follows a rotation.
    ScratchFolder scratch;
    LogFileSink small(scratch.path(), 10);
    small.start(kEnvironment, kNow);
    small.write(Level::info, "audio", std::string(40, 'x'), kNow);
    EXPECT_EQ(readText(scratch / "kadro.log"), line);
    EXPECT_EQ(readText(scratch / "kadro.log.1"), header());
}

TEST(Log, UnwritableFolderLeavesTheSinkHoldingLines) {
    ScratchFolder scratch;
    std::ofstream(scratch / "file") << "in the way";
    LogFileSink sink(scratch / "file" / "Logs");
    sink.start(kEnvironment, kNow);
    for (int i = 0; i < 1500; ++i) sink.write(Level::error, "general", "still running", kNow);
    EXPECT_FALSE(fs::exists(scratch / "file" / "Logs"));
    EXPECT_EQ(readText(scratch / "file"), "in the way");
}

TEST(Log, LinesFromManyThreadsStayWhole) {
    ScratchFolder scratch;
    LogFileSink sink(scratch.path());
    sink.start(kEnvironment, kNow);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 250; ++i)
                sink.write(Level::info, "general", "thread " + std::to_string(t) + " line " + std::to_string(i) +
                                                       std::string(static_cast<std::size_t>(i % 7) * 50, '.'),
                           kNow);
        });
    for (auto& t : threads) t.join();
    const auto lines = readLines(scratch / "kadro.log");
    ASSERT_EQ(lines.size(), 3u + 1000u);
    for (std::size_t i = 3; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find(" INFO  [general] thread "), std::string::npos) << lines[i];
}

TEST(Log, ChannelsReachTheAttachedSinkAtEveryLevelWithSecretsMasked) {
    ScratchFolder scratch;
    auto sink = std::make_shared<LogFileSink>(scratch.path());
    Log::attach(sink);
    Log::general().debug("debug reaches the file");
    sink->start(kEnvironment, kNow);
    Log::network().notice("sending Authorization: Bearer abc.DEF-123");
    Log::attach(nullptr);
    Log::general().info("not in the file");

    const std::string text = readText(scratch / "kadro.log");
    EXPECT_NE(text.find(" DEBUG [general] debug reaches the file\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" NOTIC [network] sending Authorization: <redacted>\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("abc.DEF"), std::string::npos);
    EXPECT_EQ(text.find("not in the file"), std::string::npos);
}

TEST(LogRedaction, MasksSecretsAndLeavesTheRestAlone) {
    struct Case {
        const char* message;
        const char* expected;
    };
    const Case cases[] = {
        {"sending Bearer abc123+/XYZ= to server", "sending Bearer <redacted> to server"},
        {"basic  dXNlcjpwYXNz", "basic  <redacted>"},
        {"password=hunter2 user=bob", "password=<redacted> user=bob"},
        {R"({"access_token":"abc","refresh_token": "d e f", "name":"x"})",
         R"({"access_token":"<redacted>","refresh_token": "<redacted>", "name":"x"})"},
        {"SUPABASE_ANON_KEY = xyz;next", "SUPABASE_ANON_KEY = <redacted>;next"},
        {"apiKey: 'k-1'", "apiKey: '<redacted>'"},
        {"callback /auth?code=4/0AX4XfWh&state=abc", "callback /auth?code=<redacted>&state=abc"},
        {"otp: 123456", "otp: <redacted>"},
        {"Set-Cookie: sid=1; Path=/", "Set-Cookie: <redacted>; Path=/"},
        {"Authorization: Basic dXNlcjpwYXNz, next", "Authorization: <redacted>, next"},
        {"jwt eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl seen", "jwt <redacted> seen"},
        // Not secrets.
        {"error code: 42, statusCode=500, exitCode=1", "error code: 42, statusCode=500, exitCode=1"},
        {"timecode 01:00:00:00 keyPath: tracks[2] token count 3", "timecode 01:00:00:00 keyPath: tracks[2] token count 3"},
        {"password:", "password:"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LogRedaction::redact(c.message), c.expected) << c.message;

    LogRedaction::addSecret("s3cr3t-value-only-known-here");
    LogRedaction::addSecret("short");
    EXPECT_EQ(LogRedaction::redact("using s3cr3t-value-only-known-here and short"), "using <redacted> and short");
}

} // namespace
} // namespace kadro
