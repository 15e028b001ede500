// The Pro Tools session run over real parts: the stand-in program serving the scripting service and
// its user-interface socket, the real daemon (installed from a laid-out bundle) opening sessions and
// converting MXF media with ffmpeg, and the composition root's loader, reader and classifier.
#include "Kadro2PanelUI/Views/Analysis/SessionAnalysis.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisDialogModel.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisStepCardModel.h"

#include "Kadro2PanelUI/Shell/AppContainer.h"
#include "Kadro2PanelUI/Shell/AppContainerRemoteCalls.h"
#include "Kadro2PanelUI/tests/DaemonClientTestSupport.h"
#include "Kadro2PanelUI/tests/LaidOutDaemon.h"
#include "Kadro2PanelUI/tests/SessionAnalysisFakes.h"

#include "StandIns/ProTools/Session/SessionFile.h"
#include "StandIns/ProTools/StandInTesting/StandInProgramProcess.h"

#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/RequiredTool.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using namespace kadro::testing;
using namespace std::chrono_literals;

const char* const ffmpegTool = "/usr/bin/ffmpeg";

// One second of a sine as 24-bit OP-Atom MXF, made by ffmpeg.
void writeSineMXF(const fs::path& file, int frequency) {
    fs::create_directories(file.parent_path());
    const auto sine = "sine=frequency=" + std::to_string(frequency) + ":sample_rate=48000:duration=1";
    QProcess ffmpeg;
    ffmpeg.start(ffmpegTool, {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                              QString::fromStdString(sine), "-c:a", "pcm_s24le", "-f", "mxf_opatom",
                              QString::fromStdString(file.string())});
    ASSERT_TRUE(ffmpeg.waitForFinished(60000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
}

// A one-track session of the stand-in's own format, one second-long clip per file in a row.
void writeSession(const fs::path& file, const std::vector<fs::path>& media) {
    standin::StandInSession session;
    session.name = file.stem().string();
    session.path = file.string();
    standin::StandInTrack track;
    track.name = "Dia";
    session.tracks = {track};
    for (std::size_t i = 0; i < media.size(); ++i) {
        standin::StandInClip clip;
        clip.name = media[i].stem().string();
        clip.fileId = media[i].string();
        clip.track = track.name;
        clip.start = std::int64_t(i) * 48000;
        clip.sourceEnd = 48000;
        clip.clipId = std::to_string(i + 1);
        session.clips.push_back(clip);
    }
    standin::SessionFile::write(file, session);
}

// The waiting lines an analysis shows, in order, each once ("<none>" for none; the other-job notice as
// "notice: " and its text): the line in force is taken before every change, the last one at the end.
class WaitingLines {
public:
    explicit WaitingLines(std::shared_ptr<SessionAnalysis> analysis) : analysis_(std::move(analysis)) {
        analysis_->observe([this] { take(); });
    }
    std::vector<std::string> shown() {
        take();
        return lines_;
    }

private:
    void take() {
        const auto& notice = analysis_->otherJobNotice();
        const auto line = notice ? "notice: " + *notice : analysis_->waitingLine().value_or("<none>");
        if (lines_.empty() || lines_.back() != line) lines_.push_back(line);
    }
    std::shared_ptr<SessionAnalysis> analysis_;
    std::vector<std::string> lines_;
};

// Says another panel's job runs for the first three asks, noting what the analysis shows at the third, then
// asks the daemon. The counters, the notes and `analysis` (set after this is bound) outlive the analysis.
asio::awaitable<PanelJobStatus> busyThenDaemonsStatus(int& asked, std::optional<AnalysisStatus>& whileWaiting,
                                                      std::optional<AnalysisDialogModel>& dialogWhileWaiting,
                                                      const std::shared_ptr<SessionAnalysis>& analysis,
                                                      std::shared_ptr<KadroPanelClient> client) {
    if (++asked == 3) {
        whileWaiting = analysis->status();
        dialogWhileWaiting = AnalysisDialogModel::of(*analysis, true, false);
    }
    if (asked <= 3) co_return PanelJobStatus{true, "Reel 1", false, {}};
    auto asking = AppContainerRemoteCalls::jobStatus(client);
    co_return co_await std::move(asking);
}

class ProToolsSessionAnalysisTest : public LaidOutDaemonTest {
protected:
    void TearDown() override {
        if (container) container->sessionMonitor->stopWatching();
        container.reset();
        if (client) runOnMain(client->close());
    }

    // The stand-in program with `arguments`, the panel's scripting port and socket pointed at it.
    bool startStandIn(std::vector<std::string> arguments) {
        fs::create_directories(ui);
        fs::permissions(ui, fs::perms::owner_all, fs::perm_options::replace);
        arguments.insert(arguments.end(), {"--port", "0", "--ui-socket-dir", ui.string()});
        standIn.emplace(folder.path(), std::move(arguments));
        const auto port = standIn->port();
        if (!port) return false;
        ptslPort.emplace("KADRO_PTSL_PORT", std::to_string(*port).c_str());
        return true;
    }

    std::shared_ptr<SessionAnalysis> analysisOf(ZedizoveSource source) {
        if (!container) {
            client = KadroPanelClient::make(laidOutConfiguration());
            container = AppContainer::make(client);
            container->sessionMonitor->stopWatching(); // the monitor's own reads stay out of the run
        }
        SessionAnalysis::Services s;
        s.reader = container->aafSessionReader;
        s.classifier = container->projectClassifier;
        s.projectManager = container->projectManager;
        s.settings = container->importSettings;
        s.sessionLoader = container->proToolsSessionLoader;
        s.converter = container->audioConverter;
        s.clock = ContinuousClock::shared();
        s.swapDelay = 10ms;
        s.jobStatus = jobStatus;
        s.jobStatusPoll = 20ms;
        return std::make_shared<SessionAnalysis>(AnalysisSource::proToolsSession(std::move(source)), std::move(s));
    }

    std::string standInErrors() const { return standIn ? standIn->errors() : std::string(); }

    fs::path ui = folder / "ui";
    ScopedEnvironment socketFolder{"KADRO_UI_SOCKET_DIR", (folder / "ui").c_str()};
    std::optional<ScopedEnvironment> ptslPort;
    std::optional<standin::testing::StandInProgramProcess> standIn;
    std::shared_ptr<KadroPanelClient> client;
    std::shared_ptr<AppContainer> container;
    std::function<asio::awaitable<PanelJobStatus>()> jobStatus;
};

// Another panel's job runs: the analysis says so and shows no figures, and opens and reads the session
// file only once the job has ended (the last answer is the daemon's own, over its socket).
TEST_F(ProToolsSessionAnalysisTest, AnotherPanelsJobHoldsTheOpenAndReadUntilItEnds) {
    const auto mix = folder / "Sessions" / "Mix" / "Mix.ptx";
    writeSession(mix, {});
    ASSERT_TRUE(startStandIn({"--new-session", "Reel 1", "--in", (folder / "Sessions").string()}))
        << standInErrors();
    int asked = 0;
    std::optional<AnalysisStatus> whileWaiting;
    std::optional<AnalysisDialogModel> dialogWhileWaiting;
    std::shared_ptr<SessionAnalysis> analysis;
    jobStatus = [&] {
        return busyThenDaemonsStatus(asked, whileWaiting, dialogWhileWaiting, analysis, client);
    };
    analysis = analysisOf(ZedizoveSource::sessionFile(mix));
    WaitingLines lines(analysis);
    analysis->start();
    ASSERT_TRUE(pumpUntil([&] { return !analysis->isRunning(); }, 120s)) << daemonLog();
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(lines.shown(),
              (std::vector<std::string>{"<none>",
                                        "notice: Another Kadro panel is importing into \"Reel 1\". The session "
                                        "is read when that job ends.",
                                        "<none>", "Opening Mix.ptx\u2026", "<none>"}));
    ASSERT_TRUE(whileWaiting);
    EXPECT_EQ(whileWaiting->label, "Reading session") << "no figures are ready while the job runs";
    // The notice is a line of its own under the step card, whose file line keeps the session's name.
    ASSERT_TRUE(dialogWhileWaiting);
    EXPECT_EQ(dialogWhileWaiting->noticeLine, lines.shown()[1].substr(8));
    EXPECT_EQ(AnalysisStepCardModel::of(*analysis).fileLine, "Mix.ptx");
    EXPECT_EQ(analysis->phase(), AnalysisPhase::finished()) << analysis->phase().message << daemonLog();
    ASSERT_TRUE(analysis->sessionSummary());
    EXPECT_EQ(analysis->title(), "Mix");
}

// A daemon older than the job question refuses it: the refusal is logged and the session is read.
TEST_F(ProToolsSessionAnalysisTest, ADaemonWithoutTheJobQuestionHoldsNothingBack) {
    fs::create_directories(folder / "Sessions");
    ASSERT_TRUE(startStandIn({"--new-session", "Reel 1", "--in", (folder / "Sessions").string()}))
        << standInErrors();
    jobStatus = []() -> asio::awaitable<PanelJobStatus> {
        throw quillon::QuillonDaemonError::refused("unknownCommand", "This Kadro helper does not support that command.");
        co_return PanelJobStatus{};
    };
    LogCapture log;
    auto analysis = analysisOf(ZedizoveSource::currentSession());
    analysis->start();
    ASSERT_TRUE(pumpUntil([&] { return !analysis->isRunning(); }, 120s)) << daemonLog();
    EXPECT_EQ(analysis->phase(), AnalysisPhase::finished()) << analysis->phase().message << daemonLog();
    EXPECT_TRUE(analysis->sessionSummary());
    ASSERT_EQ(log.messages("[Analysis] Job status").size(), 1u);
    EXPECT_NE(log.messages("[Analysis] Job status")[0].find("does not support that command"), std::string::npos);
}

// The waiting line names what the other panel does: an import, an organise, or a session change (no job).
TEST(ProToolsSessionAnalysis, TheWaitingLineSaysWhatTheOtherPanelDoes) {
    const std::pair<PanelJobStatus, std::string> cases[] = {
        {{true, "Reel 1", false, {}}, "Another Kadro panel is importing into \"Reel 1\". The session is read when that job ends."},
        {{true, "Reel 1", true, {}}, "Another Kadro panel is organising \"Reel 1\". The session is read when that job ends."},
        {{true, std::nullopt, false, {}},
         "Another Kadro panel is changing the Pro Tools session. The session is read when that ends."},
    };
    for (const auto& [status, line] : cases) EXPECT_EQ(SessionAnalysis::otherJobLine(status), line);
}

TEST_F(ProToolsSessionAnalysisTest, SessionFileOpenedReadAndItsMXFConvertedTheSecondFailing) {
    KADRO_REQUIRE_TOOLS(ffmpegTool);
    const auto media = folder / "Media";
    writeSineMXF(media / "a.mxf", 440);
    ScratchFolder::write(media / "b.mxf", "not a material exchange file");
    writeSineMXF(media / "c.mxf", 660);
    const auto mix = folder / "Sessions" / "Mix" / "Mix.ptx";
    writeSession(mix, {media / "a.mxf", media / "b.mxf", media / "c.mxf"});
    fs::create_directories(folder / "Sessions");
    ASSERT_TRUE(startStandIn({"--new-session", "Reel 1", "--in", (folder / "Sessions").string()}))
        << standInErrors();

    LogCapture log;
    auto analysis = analysisOf(ZedizoveSource::sessionFile(mix));
    WaitingLines lines(analysis);
    analysis->start();
    ASSERT_TRUE(pumpUntil([&] { return !analysis->isRunning(); }, 240s)) << daemonLog();
    ASSERT_EQ(analysis->phase(), AnalysisPhase::finished()) << analysis->phase().message << daemonLog();
    EXPECT_EQ(lines.shown(), (std::vector<std::string>{"<none>", "Opening Mix.ptx\u2026", "<none>",
                                                       "Converting 1/3: a.mxf", "Converting 2/3: b.mxf",
                                                       "Converting 3/3: c.mxf", "<none>"}));
    EXPECT_EQ(log.messages("[Analysis] Converted"), std::vector<std::string>{"[Analysis] Converted 2/3 MXF sources"});
    EXPECT_EQ(analysis->title(), "Mix");
    EXPECT_EQ(analysis->fileLine(), "Mix.ptx");
    ASSERT_TRUE(analysis->sessionSummary());
    EXPECT_EQ(analysis->sessionSummary()->sampleRate, 48000);

    // The converted files play in place of two of the sources; the unconvertible one stays as it was.
    const auto& project = container->projectManager->originalProject();
    ASSERT_TRUE(project);
    ASSERT_EQ(project->tracks.size(), 1u);
    std::map<std::string, std::string> played;
    for (const auto& [id, clip] : project->clips) played[clip.name] = clip.fileURL.value_or("-");
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played["b"], "file://" + (media / "b.mxf").string());
    for (const char* converted : {"a", "c"}) {
        SCOPED_TRACE(converted);
        const auto url = played[converted];
        ASSERT_TRUE(url.starts_with("file://") && url.ends_with(".wav")) << url;
        EXPECT_GT(fs::file_size(url.substr(7)), 48000u * 2);
    }
    EXPECT_TRUE(container->projectManager->project());
}

TEST_F(ProToolsSessionAnalysisTest, TheErrorRuleOverTheRealRoad) {
    ASSERT_TRUE(startStandIn({})) << standInErrors(); // no session open
    ScratchFolder::write(folder / "Foreign.ptx", "a session file of another program");
    struct Case {
        ZedizoveSource source;
        std::string message;
    };
    const std::vector<Case> cases = {
        {ZedizoveSource::sessionFile(folder / "Foreign.ptx"),
         "Pro Tools did not open Foreign.ptx. Open it in Pro Tools and use the current session."},
        {ZedizoveSource::sessionFile(folder / "Gone.ptx"),
         "Pro Tools did not open Gone.ptx. Open it in Pro Tools and use the current session."},
        {ZedizoveSource::currentSession(), "No session is open in Pro Tools"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto analysis = analysisOf(c.source);
        analysis->start();
        ASSERT_TRUE(pumpUntil([&] { return !analysis->isRunning(); }, 240s)) << daemonLog();
        EXPECT_EQ(analysis->phase(), AnalysisPhase::failed(AnalysisStep::reading, c.message)) << daemonLog();
        EXPECT_EQ(analysis->waitingLine(), std::nullopt);
        EXPECT_FALSE(container->projectManager->project());
    }
}

} // namespace
} // namespace kadro
