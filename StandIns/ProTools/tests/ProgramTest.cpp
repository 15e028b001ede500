// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "NorviProToolsKit/Client/GRPCChannelPTSLTransport.h"
#include "NorviProToolsKit/Client/GRPCPTSLClient.h"
#include "NorviProToolsKit/Errors/PTSLError.h"

#include "StandIns/ProTools/Session/SessionFile.h"
#include "StandIns/ProTools/SessionText/SessionInfoTextWriter.h"
#include "StandIns/ProTools/StandInTesting/StandInProgramProcess.h"
#include "StandIns/ProTools/tests/RawConnection.h"

#include "Proto/ptsl.grpc.pb.h"

#include "KadroShared/Core/Async/HelperProcess.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Config/AppBundle.h"
#include "KadroShared/Core/Services/ProcessTableWorkspace.h"
#include "KadroShared/Testing/BlockingUIFrames.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/RunToEnd.h"
#include <asio/co_spawn.hpp>
#include <asio/experimental/awaitable_operators.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_future.hpp>
#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

using namespace std::chrono_literals;
using namespace asio::experimental::awaitable_operators;
using kadro::testing::BlockingUIFrames;
using kadro::testing::ScratchFolder;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const std::filesystem::path program = kadro::testing::build::standInProgram;

kadro::HelperProcess::Exited runToEnd(asio::io_context& io, std::vector<std::string> arguments) {
    kadro::HelperProcess process(program, std::move(arguments), {});
    return std::get<kadro::HelperProcess::Exited>(kadro::testing::runToEnd(io, process.run(30s)));
}

// Registers with the program once it listens; gives up after about ten seconds.
asio::awaitable<bool> registerWith(std::uint16_t port) {
    auto client = norvi::protools::GRPCPTSLClient::make(
        "127.0.0.1", port, std::make_unique<norvi::protools::GRPCChannelPTSLTransport>("127.0.0.1", port),
        "program", norvi::protools::PTSLHeaderVersion::current());
    asio::steady_timer pause(co_await asio::this_coro::executor);
    for (int attempt = 0; attempt < 100; ++attempt) {
        try {
            auto work = client->connect("Co", "App");
            co_await std::move(work);
            co_return client->hostVersion() == norvi::protools::PTSLVersion{2025, 6, 1};
        } catch (const norvi::protools::PTSLError&) {
        }
        pause.expires_after(100ms);
        co_await pause.async_wait(asio::use_awaitable);
    }
    co_return false;
}

} // namespace

TEST(StandInProgram, SaysWhatItIsAndListsEveryFlag) {
    asio::io_context io;
    const auto help = runToEnd(io, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.stdout.find("test double of Pro Tools' scripting service"), std::string::npos)
        << help.stdout;
    EXPECT_NE(help.stdout.find("not Pro Tools"), std::string::npos);
    for (const char* flag : {"--port", "--host-version", "--print-style", "--unknown-keys", "--templates-root", "--ui-socket-dir", "--test-mode",
                             "--session", "--new-session", "--in", "--rate", "--time-code-rate", "--start",
                             "--log", "--dump", "--print", "--help"})
        EXPECT_NE(help.stdout.find(std::string("  ") + flag + " "), std::string::npos) << flag;
}

// A bad flag, value or combination: one line naming it and status 2, before anything is served.
TEST(StandInProgram, RefusesBadFlagsAndValuesWithOneLine) {
    ScratchFolder folder;
    const std::string here = folder.path().string();
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--port", "70000"}, "not a port: 70000"},
        {{"--port", "-1"}, "not a port: -1"},
        {{"--frobnicate"}, "unknown argument: --frobnicate"},
        {{"--host-version", "2025.x.1"}, "not a version: 2025.x.1"},
        {{"--print-style", "pretty"}, "not a print style (fields or printer): pretty"},
        {{"--unknown-keys", "keep"}, "not a way to meet unknown keys (refuse or ignore): keep"},
        {{"--log"}, "--log needs a value"},
        {{"--new-session", "Reel"}, "--new-session needs --in FOLDER"},
        {{"--in", here}, "go with --new-session"},
        {{"--new-session", "Reel", "--in", here, "--rate", "44000"}, "not a sample rate: 44000"},
        {{"--new-session", "Reel", "--in", here, "--time-code-rate", "31"}, "not a time-code rate: 31"},
        // 00:01:00;00 is a label drop-frame time code skips.
        {{"--new-session", "Reel", "--in", here, "--time-code-rate", "29.97 Drop", "--start", "00:01:00;00"},
         "not a start at 29.97 Drop fps: 00:01:00;00"},
        {{"--new-session", "../Reel", "--in", here}, "not a session name: ../Reel"},
        {{"--session", "a.ptx", "--new-session", "Reel", "--in", here}, "cannot go together"},
        {{"--print", "a.ptx", "--port", "0"}, "--print takes no other flags"},
        {{"--port", "0", "--session", here + "/missing.ptx"}, "Could not find the session file"},
        {{"--port", "0", "--new-session", "Reel", "--in", here + "/missing"},
         "not a folder: " + here + "/missing"},
    };
    for (const auto& [arguments, says] : cases) {
        asio::io_context io;
        const auto refused = runToEnd(io, arguments);
        const auto shown = ::testing::PrintToString(arguments);
        EXPECT_EQ(refused.status, 2) << shown;
        EXPECT_NE(refused.stderr.find(says), std::string::npos) << shown << ": " << refused.stderr;
        EXPECT_EQ(std::count(refused.stderr.begin(), refused.stderr.end(), '\n'), 1) << refused.stderr;
        EXPECT_EQ(refused.stdout, "") << shown;
    }
    EXPECT_FALSE(fs::exists(folder / "Reel")) << "a refused start made a session";
}

// The user-interface socket's folder must be a folder of mode 0700 that belongs to the user.
TEST(StandInProgram, RefusesAUserInterfaceFolderThatIsNotPrivate) {
    ScratchFolder folder;
    fs::create_directory(folder / "open");
    fs::permissions(folder / "open", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
    fs::create_directory(folder / "theirs");
    fs::permissions(folder / "theirs", fs::perms::owner_all, fs::perm_options::replace);
    const bool canGiveAway = ::chown((folder / "theirs").c_str(), 65534, 65534) == 0;
    fs::create_directory_symlink(folder / "open", folder / "link");
    std::vector<std::pair<std::string, std::string>> cases{{"open", "has mode 0755, not 0700"},
                                                           {"link", "is a symbolic link"}};
    if (canGiveAway) cases.emplace_back("theirs", "belongs to another user");
    for (const auto& [name, says] : cases) {
        asio::io_context io;
        const auto refused = runToEnd(io, {"--port", "0", "--ui-socket-dir", (folder / name).string()});
        EXPECT_EQ(refused.status, 2) << name;
        EXPECT_NE(refused.stderr.find(says), std::string::npos) << name << ": " << refused.stderr;
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder / name / "ui.sock"))) << name;
    }
    if (!canGiveAway) GTEST_SKIP() << "not allowed to give a folder to another user; that case was left out";
}

TEST(StandInProgram, PrintsASavedSessionAsSessionInfoText) {
    ScratchFolder folder;
    standin::StandInSession session;
    session.name = "Reel 2";
    session.path = (folder / "Reel 2.ptx").string();
    session.addTrack({.name = "Dialogue"});
    session.clips = {{"Line 1", (folder / "Line 1.wav").string(), "Dialogue", 48000, 0, 96000, "1"}};
    standin::SessionFile::write(session.path, session);
    ScratchFolder::write(folder / "other.ptx", R"({"tracks": []})");

    asio::io_context io;
    const auto printed = runToEnd(io, {"--print", session.path});
    EXPECT_EQ(printed.status, 0) << printed.stderr;
    EXPECT_EQ(printed.stdout, standin::SessionInfoTextWriter::write(session, {}));
    EXPECT_NE(printed.stdout.find("Reel 2"), std::string::npos);
    EXPECT_NE(printed.stdout.find("Line 1"), std::string::npos);

    for (const auto& [file, says] : std::vector<std::pair<fs::path, std::string>>{
             {folder / "missing.ptx", "no session file at"}, {folder / "other.ptx", "cannot read"}}) {
        io.restart();
        const auto refused = runToEnd(io, {"--print", file.string()});
        EXPECT_EQ(refused.status, 1) << file;
        EXPECT_NE(refused.stderr.find(says), std::string::npos) << refused.stderr;
        EXPECT_EQ(refused.stdout, "");
    }
}

TEST(StandInProgram, ServesTheScriptingServiceOnItsPort) {
    asio::io_context io;
    kadro::MainExecutor::install(io.get_executor());
    std::uint16_t port = 0;
    {
        asio::ip::tcp::acceptor probe(io, {asio::ip::make_address("127.0.0.1"), 0});
        port = probe.local_endpoint().port();
    }
    kadro::HelperProcess process(program, {"--port", std::to_string(port), "--host-version", "2025.6.1"}, {});
    // The program serves until it is stopped; registering first ends the race and stops it.
    const auto outcome = kadro::testing::runToEnd(io, process.run(60s) || registerWith(port));
    ASSERT_TRUE(std::holds_alternative<bool>(outcome)) << "the program ended before a client could register";
    EXPECT_TRUE(std::get<bool>(outcome));
}

namespace {

json readJSON(const fs::path& file) {
    return json::parse(ScratchFolder::contents(file), nullptr, false);
}

} // namespace

// A person's run: a new session written at start, Pro Tools in front on the user-interface socket,
// one log line per request and per event, the dump following every change, and on SIGTERM nothing
// saved, both sockets closed and ui.sock gone.
TEST(StandInProgram, ServesANewSessionLogsDumpsAndStopsOnSIGTERMSavingNothing) {
    ScratchFolder folder;
    const auto ui = folder / "ui";
    standin::testing::StandInProgramProcess program(
        folder.path(),
        {"--port", "0", "--new-session", "Reel", "--in", folder.path().string(), "--rate", "48000",
         "--time-code-rate", "29.97 Drop", "--start", "01:00:00;00", "--ui-socket-dir", ui.string(), "--dump",
         (folder / "dump.json").string(), "--log", (folder / "log.txt").string()});
    const auto port = program.port();
    ASSERT_TRUE(port.has_value()) << program.errors();
    const auto saved = folder / "Reel" / "Reel.ptx";
    const auto savedAtStart = ScratchFolder::contents(saved);
    EXPECT_NE(savedAtStart, "") << "the new session was not written";
    EXPECT_EQ(fs::status(ui).permissions() & fs::perms::all, fs::perms::owner_all);

    auto dumped = readJSON(folder / "dump.json");
    EXPECT_EQ(dumped["session"]["name"].get<std::string>(), "Reel") << dumped.dump();
    EXPECT_EQ(dumped["session"]["timecodeRate"].get<std::string>(), "29.97 Drop");
    EXPECT_EQ(dumped["session"]["start"].get<std::string>().substr(0, 8), "01:00:00");

    // Pro Tools is running, installed and in front; test-only requests are refused without test mode.
    const auto front = BlockingUIFrames::call(ui / "ui.sock", {{"id", 1}, {"op", "frontmostApplication"}});
    ASSERT_TRUE(front.contains("bundleIdentifier")) << front.dump();
    const auto installed = BlockingUIFrames::call(
        ui / "ui.sock",
        {{"id", 2}, {"op", "applicationURL"}, {"bundleIdentifier", front["bundleIdentifier"]}});
    EXPECT_TRUE(installed.contains("path")) << installed.dump();
    const auto control = BlockingUIFrames::call(ui / "ui.sock", {{"id", 3}, {"op", "control.reset"}});
    EXPECT_EQ(control.value("error", ""), "control requests are answered only in test mode")
        << control.dump();

    standin::tests::RawConnection calls(*port);
    const auto created =
        calls.send(ptsl::CId_CreateNewTracks, {{"number_of_tracks", 1},
                                               {"track_name", "Dialogue"},
                                               {"track_type", "TType_Audio"},
                                               {"track_format", "TF_Stereo"},
                                               {"track_timebase", "TTB_Samples"},
                                               {"insertion_point_position", "TIPoint_Last"}});
    EXPECT_EQ(created.header().status(), ptsl::TStatus_Completed) << created.response_error_json();
    dumped = readJSON(folder / "dump.json");
    ASSERT_EQ(dumped["tracks"].size(), 1u) << dumped.dump();
    EXPECT_EQ(dumped["tracks"][0]["name"].get<std::string>(), "Dialogue");
    EXPECT_EQ(dumped["tracks"][0]["format"].get<std::string>(), "stereo");
    EXPECT_NE(ScratchFolder::contents(folder / "dump.json.txt").find("Dialogue"), std::string::npos);

    program.signal(SIGTERM);
    EXPECT_EQ(program.exitStatus(), 0) << program.errors();
    EXPECT_FALSE(fs::exists(fs::symlink_status(ui / "ui.sock")));
    EXPECT_EQ(ScratchFolder::contents(saved), savedAtStart) << "the program saved on its way out";

    // The log names each request with its connection, outcome and time, and the session's event.
    const auto log = ScratchFolder::contents(folder / "log.txt");
    EXPECT_EQ(program.errors(), log) << "standard error and the log file differ";
    for (const std::string& line : std::vector<std::string>{
             "event SessionCreated {", "ui frontmostApplication connection=1 ok ",
             "ui applicationURL connection=2 ok ",
             "ui control.reset connection=3 error: control requests are answered only in test mode ",
             "ptsl RegisterConnection connection=- peer=",
             "ptsl CreateNewTracks connection=" + calls.connection + " ", "stopping on SIGTERM"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_NE(log.find(" Completed "), std::string::npos) << log;
    EXPECT_NE(log.find(" ms\n"), std::string::npos) << log;
}

TEST(StandInProgram, ItsOwnProcessIsTheRunningProToolsTheProcessTableShows) {
    ScratchFolder folder;
    const auto ui = folder / "ui";
    standin::testing::StandInProgramProcess standIn(folder.path(),
                                                    {"--port", "0", "--ui-socket-dir", ui.string()});
    ASSERT_TRUE(standIn.port().has_value()) << standIn.errors();

    const auto running = BlockingUIFrames::call(
        ui / "ui.sock", {{"id", 1}, {"op", "runningApplications"}, {"bundleIdentifier", "com.avid.ProTools"}});
    ASSERT_EQ(running["applications"].size(), 1u) << running.dump();
    const std::int32_t pid = running["applications"][0]["processIdentifier"];
    const auto front = BlockingUIFrames::call(ui / "ui.sock", {{"id", 2}, {"op", "frontmostApplication"}});
    EXPECT_EQ(front.value("processIdentifier", 0), pid) << front.dump();

    // The process table finds the program's own bundle by that identifier, as the version reader does.
    const kadro::ProcessTableWorkspace table;
    const auto bundle = table.bundleOfProcess(pid);
    ASSERT_TRUE(bundle.has_value()) << "process " << pid << " is not the stand-in's";
    EXPECT_EQ(fs::canonical(*bundle), fs::canonical(program.parent_path()));
    const auto info = kadro::AppBundle::ofApplication(*bundle);
    EXPECT_EQ(info.bundleIdentifier(), "com.avid.ProTools");
    EXPECT_TRUE(info.string("CFBundleShortVersionString").has_value());
    const auto installed = BlockingUIFrames::call(ui / "ui.sock", {{"id", 3}, {"op", "bundleURL"}, {"pid", pid}});
    EXPECT_EQ(fs::canonical(installed.value("path", "/")), fs::canonical(*bundle)) << installed.dump();
}
