// The session-info repository and its gate against the stand-in's session.
// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "NorviProToolsKit/Errors/SessionTextError.h"
#include "NorviProToolsKit/Session/PTSLSessionInfoRepository.h"
#include "NorviProToolsKit/Session/SessionGate.h"
#include "NorviProToolsKit/tests/SystemLogCapture.h"
#include "StandIns/ProTools/StandInTesting/TypedClientFixture.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Utils/LogChannel.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <asio/error.hpp>
#include <asio/executor_work_guard.hpp>

#include <fstream>

using namespace norvi::protools;
using namespace norvi::protools::testing;

namespace {

using SessionInfoRepositoryTest = TypedClientFixture;

// The commands the stand-in received, by wire number, in order, registration and version probes left out.
std::vector<int> commandsSent(const std::vector<standin::ReceivedRequest>& requests) {
    std::vector<int> out;
    for (const auto& r : requests)
        if (r.command != ptsl::CId_RegisterConnection && r.command != ptsl::CId_GetPTSLVersion)
            out.push_back(r.command);
    return out;
}

// Task bodies; their state comes in as parameters, which the coroutine frame keeps.
asio::awaitable<void> readInfo(PTSLSessionInfoRepository& repository, std::optional<SessionInfo>& info) {
    info = co_await repository.currentSessionInfo();
}

asio::awaitable<void> readOpen(PTSLSessionInfoRepository& repository, bool& open) {
    open = co_await repository.hasOpenSession();
}

asio::awaitable<void> openOther(PTSLSessionInfoRepository& repository, std::exception_ptr& failure) {
    try {
        co_await repository.openSession("/Sessions/Other/Other.ptx");
    } catch (...) {
        failure = std::current_exception();
    }
}

asio::awaitable<void> enterGate(SessionGate& gate, std::vector<std::string>& order, std::string name) {
    const bool entered = co_await gate.acquire();
    order.push_back(name + (entered ? " in" : " cancelled"));
}

} // namespace

TEST(SessionGate, WaitersGetTheGateInArrivalOrderAndACancelledOneLeavesTheQueue) {
    asio::io_context io;
    const auto poll = [&] {
        io.restart();
        io.poll();
    };
    SessionGate gate;
    std::vector<std::string> order;
    const auto enter = [&](std::string name) { return enterGate(gate, order, std::move(name)); };
    auto first = kadro::spawn(io.get_executor(), enter("first"), "first");
    poll();
    auto second = kadro::spawn(io.get_executor(), enter("second"), "second");
    auto third = kadro::spawn(io.get_executor(), enter("third"), "third");
    auto fourth = kadro::spawn(io.get_executor(), enter("fourth"), "fourth");
    poll();
    third.cancel();
    poll();
    EXPECT_EQ(order, (std::vector<std::string>{"first in", "third cancelled"}));
    gate.release();
    poll();
    gate.release();
    poll();
    EXPECT_EQ(order, (std::vector<std::string>{"first in", "third cancelled", "second in", "fourth in"}));
    // The last holder frees the gate: a newcomer takes it at once, even from a cancelled task.
    gate.release();
    auto late = kadro::spawn(io.get_executor(), enter("late"), "late");
    late.cancel();
    poll();
    EXPECT_EQ(order.back(), "late in");
    // A cancellation after the gate was handed over finds nothing to do.
    gate.cancelWaiter(1);
}

TEST(SessionInfoRepositoryClassification, ConnectionFailuresAndNoSessionAreToldApart) {
    using R = PTSLSessionInfoRepository;
    const std::pair<std::exception_ptr, std::pair<bool, bool>> cases[] = {
        {std::make_exception_ptr(PTSLError::connectionFailed("refused")), {true, false}},
        {std::make_exception_ptr(PTSLError::timeout("slow")), {true, false}},
        {std::make_exception_ptr(PTSLError::notConnected()), {true, false}},
        {std::make_exception_ptr(PTSLError::noOpenSession("none")), {false, true}},
        {std::make_exception_ptr(PTSLError::commandFailed(
             "No Pro Tools session is open. Open or create a session, then try again.")),
         {false, true}},
        {std::make_exception_ptr(PTSLError::commandFailed("No Pro Tools session is open.")), {false, false}},
        {std::make_exception_ptr(PTSLError::protocolVersionMismatch("v")), {false, false}},
        {std::make_exception_ptr(std::runtime_error("refused")), {false, false}},
    };
    for (const auto& [error, expected] : cases) {
        EXPECT_EQ(R::isConnectionFailure(error), expected.first);
        EXPECT_EQ(R::isNoOpenSession(error), expected.second);
    }
    EXPECT_EQ(R::audioFolder("/S/Reel/Reel.PTX"), "/S/Reel/Audio Files");
    EXPECT_EQ(R::audioFolder("/S/Reel/Reel.ptf"), "/S/Reel/Reel.ptf/Audio Files");
    EXPECT_EQ(R::audioFolder("/S/Reel"), "/S/Reel/Audio Files");
}

TEST_F(SessionInfoRepositoryTest, OverlappingCallsTalkOneAfterAnotherAndACancelledWaiterGivesUp) {
    auto client = clientOf();
    openSession();
    PTSLSessionInfoRepository repository(client);
    const auto before = requests().size();
    std::optional<SessionInfo> info;
    bool open = false;
    std::exception_ptr openFailure;
    auto first = kadro::spawn(io.get_executor(), readInfo(repository, info), "first");
    auto middle = kadro::spawn(io.get_executor(), openOther(repository, openFailure), "middle");
    auto last = kadro::spawn(io.get_executor(), readOpen(repository, open), "last");
    middle.cancel();
    io.restart();
    const auto guard = asio::make_work_guard(io);
    while (!first.isFinished() || !middle.isFinished() || !last.isFinished())
        io.run_one_for(std::chrono::milliseconds(100));

    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "Reel 1");
    EXPECT_TRUE(open);
    EXPECT_TRUE(kadro::isAbortFailure(openFailure));
    const auto all = requests();
    auto sent = commandsSent(std::vector(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()));
    // The first conversation's four reads, none of the cancelled one, then the last one's read.
    EXPECT_EQ(sent, (std::vector<int>{ptsl::CId_GetSessionName, ptsl::CId_GetSessionPath,
                                      ptsl::CId_GetSessionSampleRate, ptsl::CId_GetSessionBitDepth,
                                      ptsl::CId_GetSessionName}));
}

TEST_F(SessionInfoRepositoryTest, AnAlreadyCancelledTaskThatFindsTheGateFreeTalksNormally) {
    auto client = clientOf();
    openSession();
    PTSLSessionInfoRepository repository(client);
    std::optional<SessionInfo> info;
    auto task = kadro::spawn(io.get_executor(), readInfo(repository, info), "cancelled");
    task.cancel();
    io.restart();
    const auto guard = asio::make_work_guard(io);
    for (int turn = 0; turn < 400 && !task.isFinished(); ++turn)
        io.run_one_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, "Reel 1");
}

TEST_F(SessionInfoRepositoryTest, QuietAnswersWithoutASessionOrWithoutProTools) {
    auto client = clientOf();
    PTSLSessionInfoRepository repository(client);
    {
        SystemLogCapture log;
        EXPECT_EQ(run(repository.currentSessionInfo()), std::nullopt);
        EXPECT_FALSE(run(repository.hasOpenSession()));
        EXPECT_EQ(failure(repository.sessionArrangement()).kind(), PTSLError::Kind::noOpenSession);
        const auto lines = log.take();
        EXPECT_NE(lines.find("currentSessionInfo → nil: Pro Tools is running with no session open"),
                  std::string::npos);
        EXPECT_NE(lines.find("hasOpenSession → false: Pro Tools is running with no session open"),
                  std::string::npos);
        EXPECT_NE(lines.find("sessionArrangement failed: Pro Tools is running with no session open"),
                  std::string::npos);
    }
    openSession();
    scriptBody(PTSLCommand::getSessionName, R"({"session_name": ""})");
    EXPECT_FALSE(run(repository.hasOpenSession()));
    EXPECT_TRUE(run(repository.hasOpenSession()));

    standIn.stop();
    SystemLogCapture log;
    EXPECT_EQ(run(repository.currentSessionInfo()), std::nullopt);
    EXPECT_FALSE(run(repository.hasOpenSession()));
    EXPECT_TRUE(run(repository.sessionArrangement()).empty());
    EXPECT_EQ(run(repository.sessionAudioFiles()), std::vector<std::filesystem::path>{});
    const auto lines = log.take();
    EXPECT_NE(lines.find("currentSessionInfo → nil: "), std::string::npos) << lines;
    EXPECT_EQ(lines.find("protocol failure"), std::string::npos) << lines;
}

TEST_F(SessionInfoRepositoryTest, OpeningTheOpenSessionSendsNothingAndCreatingMapsRatesAndDepths) {
    auto client = clientOf();
    openSession();
    standIn.host().withSessions([](standin::SessionStore& store) {
        const auto other = sessionNamed("Reel 2");
        store.files[other.path] = other;
    });
    PTSLSessionInfoRepository repository(client);
    run(repository.openSession("/Sessions/Reel 1/../Reel 1/./Reel 1.ptx"));
    EXPECT_TRUE(sent(PTSLCommand::openSession).empty());
    run(repository.openSession("/Sessions/Reel 2/Reel 2.ptx"));
    EXPECT_EQ(session().name, "Reel 2");
    EXPECT_EQ(failure(repository.openSession("/Sessions/None.ptx")).kind(), PTSLError::Kind::commandFailed);

    const std::tuple<std::int64_t, std::int64_t, const char*, const char*> cases[] = {
        {22050, 24, "SR_48000", "Bit24"},        {44100, 16, "SR_44100", "Bit16"},
        {192000, 32, "SR_192000", "Bit32Float"}, {48000, 20, "SR_48000", "Bit24"},
        {88200, 24, "SR_88200", "Bit24"},
    };
    int n = 0;
    for (const auto& [rate, depth, rateToken, depthToken] : cases) {
        run(repository.createSession("New " + std::to_string(++n), "/Sessions", rate, depth, std::nullopt));
        const auto body = sent(PTSLCommand::createSession).back();
        EXPECT_EQ(body["sample_rate"], rateToken) << rate;
        EXPECT_EQ(body["bit_depth"], depthToken) << depth;
        EXPECT_EQ(body["session_location"], "/Sessions");
    }
}

namespace {

void arrangeReel(standin::StandInSession& s) {
    s.addTrack({.name = "Dialog"});
    s.addTrack({.name = "FX"});
    s.clips = {
        {"dx 01", "/Volumes/Media/Reel 1/Audio Files/dx 01.wav", "Dialog", 48000, 24000, 120000},
        {"dx 02", "/Volumes/Media/Reel 1/Audio Files/dx 01.wav", "Dialog", 480000, 0, 48000},
        {"rain", "/Library/fx/rain.wav", "FX", 96000, 0, 96000},
    };
}

} // namespace

TEST_F(SessionInfoRepositoryTest, ArrangementOfTheOpenSessionWithClipListOffsets) {
    auto client = clientOf();
    openSession(arrangeReel);
    PTSLSessionInfoRepository repository(client);
    const auto tracks = run(repository.sessionArrangement());
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].name, "Dialog");
    ASSERT_EQ(tracks[0].clips.size(), 2u);
    EXPECT_EQ(tracks[0].clips[0].clipName, "dx 01");
    EXPECT_DOUBLE_EQ(tracks[0].clips[0].startTime, 1.0);
    EXPECT_DOUBLE_EQ(tracks[0].clips[0].sourceStart, 0.5); // from the clip list
    EXPECT_EQ(tracks[1].clips.at(0).fileURL.filename(), "rain.wav");

    // The files of the arrangement, each once at its first clip.
    EXPECT_EQ(run(repository.sessionAudioFiles()),
              (std::vector<std::filesystem::path>{tracks[0].clips[0].fileURL, tracks[1].clips[0].fileURL}));

    // A failing clip list still gives the arrangement, without source offsets.
    script(wireId(PTSLCommand::getClipList), standin::ScriptedReply::error("PT_UnknownError", "busy"));
    const auto without = run(repository.sessionArrangement());
    ASSERT_EQ(without.size(), 2u);
    EXPECT_DOUBLE_EQ(without[0].clips[0].sourceStart, 0);

    // Media from AAF files are refused once a track was read.
    standIn.host().withSessions([](standin::SessionStore& store) {
        store.require().clips.push_back(
            {"aaf", "/Volumes/Media/Reel 1/Audio Files/ref.aaf", "FX", 0, 0, 48000});
    });
    EXPECT_THROW(run(repository.sessionArrangement()), SessionTextError);
}

TEST_F(SessionInfoRepositoryTest, AudioFilesFallBackToReferencedFilesThenTheSessionFolder) {
    kadro::testing::ScratchFolder scratch;
    const auto folder = scratch.path() / "Reel 1";
    std::filesystem::create_directories(folder / "Audio Files");
    for (const char* name : {"Take10.wav", "take2.wav", "Take1.wav", ".Take1.wav", "notes.txt", "a.wav.txt"})
        std::ofstream(folder / "Audio Files" / name) << "x";
    std::filesystem::create_directories(scratch.path() / "Media");
    const auto loud = scratch.path() / "Media" / "LOUD.WAV";
    std::ofstream(loud) << "x";
    const auto text = scratch.path() / "Media" / "take.wav.txt";
    std::ofstream(text) << "x";

    auto client = clientOf();
    openSession([&](standin::StandInSession& s) {
        s.path = (folder / "Reel 1.ptx").string();
        s.fileLocations = {loud.string(), text.string(), (scratch.path() / "gone.wav").string(),
                           loud.string()};
    });
    PTSLSessionInfoRepository repository(client);
    // No tracks: the referenced files that exist and are audio, duplicates kept.
    EXPECT_EQ(run(repository.sessionAudioFiles()), (std::vector<std::filesystem::path>{loud, loud}));

    // None of them left: the folder beside the session file, in name order with hidden files.
    std::filesystem::remove(loud);
    const auto audio = folder / "Audio Files";
    EXPECT_EQ(run(repository.sessionAudioFiles()),
              (std::vector<std::filesystem::path>{audio / ".Take1.wav", audio / "Take1.wav",
                                                  audio / "take2.wav", audio / "Take10.wav"}));

    // Tracks without clips answer an empty list and look no further.
    standIn.host().withSessions(
        [](standin::SessionStore& store) { store.require().addTrack({.name = "Empty"}); });
    EXPECT_TRUE(run(repository.sessionAudioFiles()).empty());
}
