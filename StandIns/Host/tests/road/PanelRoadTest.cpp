// The panel's whole road as a user meets it: kadro-host's library in this process, in plug-in mode on
// the laid-out bundle, the real daemon the panel installs and starts from it, and the workstation
// stand-in program with its user-interface socket and an empty session, all in private folders on a
// free port. QTest drives the panel; each step leaves a numbered picture in the build tree.
#include "StandIns/Host/HostWindow.h"
#include "StandIns/Host/HostedPlugin.h"
#include "StandIns/Host/tests/PanelProbes.h"
#include "StandIns/Host/tests/road/RoadServices.h"
#include "StandIns/ProTools/StandInTesting/StandInProgramProcess.h"

#include "NorviAnalyticsKit/AnalyticsTesting/FakeAnalyticsService.h"

#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/RequiredTool.h"
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <QDialog>
#include <QFileDialog>
#include <QMimeData>
#include <QUrl>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <unistd.h>

namespace standin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kadro::testing::ScopedEnvironment;
using kadro::testing::ScratchFolder;
using testing::button;
using testing::pumpUntil;
using testing::shows;
using testing::texts;

// The processes whose program lies inside `folder`: the daemon the panel installed there.
std::vector<pid_t> processesIn(const fs::path& folder) {
    std::vector<pid_t> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const auto name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto program = fs::read_symlink(entry.path() / "exe", ec).string();
        if (!ec && program.starts_with(folder.string() + "/")) out.push_back(std::stoi(name));
    }
    return out;
}

// The sockets left in `folder` and below.
std::vector<fs::path> socketsIn(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        if (entry.is_socket(ec)) out.push_back(entry.path());
    return out;
}

// The numbered pictures of one road, in a folder of the build tree emptied first.
class RoadPictures {
public:
    explicit RoadPictures(const std::string& road) : folder_(fs::path(kadro::testing::build::roadPictures) / road) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    // The host window with every visible dialog beside it, in one image.
    void take(QWidget& window, const std::string& step) {
        QList<QPixmap> parts{window.grab()};
        for (auto* widget : QApplication::topLevelWidgets())
            if (widget != &window && widget->isVisible() && qobject_cast<QDialog*>(widget)) parts << widget->grab();
        int width = 0, height = 0;
        for (const auto& part : parts) {
            width += part.width() + 8;
            height = std::max(height, part.height());
        }
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        QPainter painter(&image);
        int x = 0;
        for (const auto& part : parts) {
            painter.drawPixmap(x, 0, part);
            x += part.width() + 8;
        }
        painter.end();
        char name[16];
        std::snprintf(name, sizeof name, "%02d-", ++count_);
        image.save(QString::fromStdString((folder_ / (name + step + ".png")).string()));
    }

private:
    fs::path folder_;
    int count_ = 0;
};

// Private folders as scripts/run makes them, the stand-in with an empty session, the loopback services,
// and the plug-in opened in a host window on demand.
class PanelRoad : public ::testing::Test {
protected:
    PanelRoad() {
        for (const char* name : {"home", "data", "config", "cache", "state", "runtime", "ui", "sessions"}) {
            fs::create_directories(folder / name);
            fs::permissions(folder / name, fs::perms::owner_all);
        }
        standIn.emplace(folder.path(),
                        std::vector<std::string>{"--port", "0", "--test-mode", "--ui-socket-dir", (folder / "ui").string(),
                                                 "--new-session", "Untitled", "--in", (folder / "sessions").string(),
                                                 "--dump", (folder / "session.json").string()});
        const auto port = standIn->port();
        if (!port) throw std::runtime_error("the stand-in did not start: " + standIn->errors());
        portText = std::to_string(*port);
        portVariable.emplace("KADRO_PTSL_PORT", portText.c_str());
        started = std::chrono::steady_clock::now();
    }
    ~PanelRoad() override {
        closePanel();
        letClosedGraphsGo();
        stopDaemons();
        if (standIn) {
            standIn->signal(SIGTERM);
            standIn->exitStatus();
        }
        std::fprintf(stderr, "the road took %.1f s\n",
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }

    // A panel of `instance`; the panel library keeps a closed instance's graph for a while and gives it
    // back when that instance opens again (see letClosedGraphsGo).
    HostWindow& openPanel(std::uint32_t instance = 1) {
        window = std::make_unique<HostWindow>(QString("Kadro \u2014 instance %1 (kadro-host)").arg(instance));
        plugin = std::make_unique<HostedPlugin>(kadro::testing::build::pluginBundle, 2);
        plugin->open(window->container(), instance);
        plugin->startAudio();
        window->show();
        return *window;
    }
    void closePanel() {
        if (!plugin) return;
        plugin->stopAudio();
        plugin->close();
        plugin.reset();
        window.reset();
        QCoreApplication::processEvents();
    }

    // The panel library keeps a closed instance's graph 5 s for that instance, then parks it 5 s for any
    // instance. A kept graph holds this road's folders, stand-in port and daemon: the next road, with
    // its own, must not be handed it.
    void letClosedGraphsGo() {
        pumpUntil([] { return false; }, 12s);
    }

    // Clicks the visible button `text` of `widget`; false when there is none within `bound`.
    bool click(const QWidget& widget, const QString& text, std::chrono::seconds bound = 30s) {
        QAbstractButton* found = nullptr;
        if (!pumpUntil([&] { return (found = button(widget, text)) != nullptr; }, bound)) return false;
        QTest::mouseClick(found, Qt::LeftButton);
        return true;
    }

    // The sign-in card the workflow sheet shows for a waiting run: its Sign In screen, the known user.
    void signIn(RoadPictures& pictures) {
        QWidget* card = nullptr;
        ASSERT_TRUE(pumpUntil([&] {
            for (auto* top : QApplication::topLevelWidgets())
                if (top->isVisible() && button(*top, "Sign Up")) card = top;
            return card != nullptr;
        }, 30s)) << texts(*window);
        // A new user meets Sign Up first; one who had an account in this process, Sign In.
        if (shows(*card, "Sign up to continue")) {
            ASSERT_TRUE(click(*card, "Sign In"));
        }
        ASSERT_TRUE(pumpUntil([&] { return shows(*card, "Sign in to continue") || shows(*card, "Welcome back"); }, 10s))
            << texts(*card);
        QTest::keyClicks(testing::field(*card, "Email"), testing::RoadServices::email);
        QTest::keyClicks(testing::field(*card, "Password"), testing::RoadServices::password);
        pictures.take(*window, "sign-in");
        ASSERT_TRUE(click(*card, "Sign In", 10s)) << texts(*card);
        ASSERT_TRUE(pumpUntil([&] { return services.received("POST /auth/v1/token"); }, 30s)) << texts(*card);
    }

    // The host's process-wide account state keeps its own connection to the daemon for the life of the
    // process, so in this process the daemon cannot reach its idle exit: it is stopped as the host's end
    // would leave it, and must go with its socket; the stand-in goes on SIGTERM with its own.
    void expectNothingLeft() {
        closePanel();
        const auto daemons = processesIn(folder.path());
        EXPECT_EQ(daemons.size(), 1u) << ::testing::PrintToString(daemons);
        stopDaemons();
        EXPECT_TRUE(pumpUntil([&] { return processesIn(folder.path()).empty(); }, 30s))
            << "still running: " << ::testing::PrintToString(processesIn(folder.path()));
        standIn->signal(SIGTERM);
        EXPECT_EQ(standIn->exitStatus(), 0) << standIn->errors();
        standIn.reset();
        EXPECT_EQ(socketsIn(folder.path()), std::vector<fs::path>{});
    }
    void stopDaemons() {
        for (const pid_t pid : processesIn(folder.path())) ::kill(pid, SIGTERM);
    }

    ScratchFolder folder;
    ScopedEnvironment home{"HOME", (folder / "home").c_str()};
    ScopedEnvironment data{"XDG_DATA_HOME", (folder / "data").c_str()};
    ScopedEnvironment config{"XDG_CONFIG_HOME", (folder / "config").c_str()};
    ScopedEnvironment cache{"XDG_CACHE_HOME", (folder / "cache").c_str()};
    ScopedEnvironment state{"XDG_STATE_HOME", (folder / "state").c_str()};
    ScopedEnvironment runtime{"XDG_RUNTIME_DIR", (folder / "runtime").c_str()};
    ScopedEnvironment temporary{"TMPDIR", (folder / "runtime").c_str()};
    ScopedEnvironment ui{"KADRO_UI_SOCKET_DIR", (folder / "ui").c_str()};
    ScopedEnvironment idle{"KADRO_IDLE_TIMEOUT_S", "2"};
    testing::RoadServices services;
    norvi::analytics::testing::FakeAnalyticsService analytics;
    ScopedEnvironment web{"KADRO_WEB_BASE_URL", services.url().c_str()};
    ScopedEnvironment account{"SUPABASE_URL", services.url().c_str()};
    ScopedEnvironment accountKey{"SUPABASE_ANON_KEY", "road-anon-key"};
    ScopedEnvironment analyticsHost{"POSTHOG_HOST", analytics.host().c_str()};
    ScopedEnvironment analyticsKey{"POSTHOG_API_KEY", "road-analytics-key"};
    std::optional<testing::StandInProgramProcess> standIn;
    std::string portText;
    std::optional<ScopedEnvironment> portVariable;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<HostedPlugin> plugin;
    std::chrono::steady_clock::time_point started;
};

// Presses the chooser's Open with `files` once it shows; false when it does not within `bound`.
bool choose(const QStringList& files, std::chrono::seconds bound = 20s) {
    QFileDialog* chooser = nullptr;
    if (!pumpUntil([&] { return (chooser = testing::topLevel<QFileDialog>()) != nullptr; }, bound)) return false;
    for (const auto& file : files) chooser->selectFile(file);
    emit chooser->filesSelected(files);
    chooser->close();
    return true;
}

TEST_F(PanelRoad, OneAAFFromTheStartScreenToTheOrganisedSession) {
    KADRO_REQUIRE_CORPUS(corpus);
    KADRO_REQUIRE_TOOLS("/usr/bin/pdftotext");
    const fs::path aaf = corpus / "aaf/libaaf/aaf/MC_Audio_Levels.aaf";
    ASSERT_TRUE(fs::is_regular_file(aaf)) << aaf;
    RoadPictures pictures("one-aaf");

    // 1. First start: the connection, the start screen with the stand-in's session, the welcome, the tour.
    auto& panel = openPanel();
    EXPECT_TRUE(shows(panel, "Connecting to Kadro"));
    pictures.take(panel, "connecting");
    ASSERT_TRUE(pumpUntil([&] { return shows(panel, "Untitled"); }, 60s)) << texts(panel) << standIn->errors();
    pictures.take(panel, "start");
    ASSERT_TRUE(pumpUntil([&] { return shows(panel, "Welcome to Kadro"); }, 20s)) << texts(panel);
    pictures.take(panel, "welcome");
    ASSERT_TRUE(click(panel, "Start")) << texts(panel);
    QDialog* tour = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (tour = testing::topLevel<QDialog>()) != nullptr && button(*tour, "Close"); }, 20s));
    EXPECT_TRUE(pumpUntil([&] { return services.received("GET /static/html/onboarding_kadro/kadro-onboarding.html"); }, 20s));
    pictures.take(panel, "onboarding");
    ASSERT_TRUE(click(*tour, "Close"));
    ASSERT_TRUE(pumpUntil([&] { return testing::topLevel<QDialog>() == nullptr; }, 10s));
    EXPECT_FALSE(shows(panel, "Welcome to Kadro"));

    // 2. The AAF through the start screen's chooser.
    QWidget* importCard = nullptr;
    for (auto* child : panel.findChildren<QWidget*>())
        if (child->isVisible() && child->accessibleName() == "Import AAF") importCard = child;
    ASSERT_NE(importCard, nullptr) << texts(panel);
    QTest::mouseClick(importCard, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return testing::topLevel<QFileDialog>() != nullptr; }, 10s));
    pictures.take(panel, "chooser");
    ASSERT_TRUE(choose({QString::fromStdString(aaf.string())}));

    // 3. The analysis dialog in the workflow sheet.
    QDialog* sheet = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (sheet = testing::topLevel<QDialog>()) != nullptr && shows(*sheet, "AAF check"); }, 60s))
        << texts(panel);
    ASSERT_TRUE(pumpUntil([&] { return button(*sheet, "Continue to app") || button(*sheet, "Close"); }, 120s)) << texts(*sheet);
    // Its media lie outside the corpus: the check's verdict is critical, on media handling alone.
    EXPECT_TRUE(pumpUntil([&] { return shows(*sheet, "All 4 linked files missing"); }, 60s)) << texts(*sheet);
    EXPECT_TRUE(shows(*sheet, "1 critical")) << texts(*sheet);
    pictures.take(panel, "analysis");
    EXPECT_TRUE(shows(*sheet, "MC_Audio_Levels")) << texts(*sheet);

    // The check report saved as PDF through the save panel, and read back as text.
    fs::path report;
    QAbstractButton* exportButton = nullptr;
    for (auto* candidate : sheet->findChildren<QAbstractButton*>())
        if (candidate->isVisible() && candidate->toolTip() == "Save the AAF check as a PDF report") exportButton = candidate;
    ASSERT_NE(exportButton, nullptr) << texts(*sheet);
    QTimer savePanel;
    savePanel.setInterval(100);
    bool named = false;
    QObject::connect(&savePanel, &QTimer::timeout, [&] {
        auto* dialog = testing::topLevel<QFileDialog>("Save AAF report");
        if (!dialog) return;
        if (!named) { // accepted on a later turn, once the panel shows the name
            dialog->setDirectory(QString::fromStdString(folder.path().string()));
            dialog->selectFile("report.pdf");
            named = true;
            return;
        }
        savePanel.stop();
        pictures.take(panel, "report-save-panel");
        report = dialog->selectedFiles().value(0).toStdString();
        static_cast<QDialog*>(dialog)->accept();
    });
    savePanel.start();
    QTest::mouseClick(exportButton, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !report.empty() && fs::exists(report); }, 30s)) << texts(*sheet);
    EXPECT_EQ(report.extension(), ".pdf");
    const auto reportText = testing::run({"/usr/bin/pdftotext", "-layout", report.string(), "-"});
    for (const char* line : {"MC_Audio_Levels", "Media handling", "All 4 linked", "48000 Hz", "01:00:00:00"})
        EXPECT_NE(reportText.find(line), std::string::npos) << line << " not in\n" << reportText;

    // 4. Classification done: the visualiser shows the plan.
    ASSERT_TRUE(click(*sheet, "Continue to app")) << texts(*sheet);
    // Next is enabled once the classification has finished.
    ASSERT_TRUE(pumpUntil([&] { return button(*sheet, "Next") != nullptr; }, 120s)) << texts(*sheet);
    pictures.take(panel, "visualiser");
    const std::vector<std::string> plan{"UNKNOWN 1", "UNKNOWN 2", "UNKNOWN 3", "UNKNOWN 4_L", "UNKNOWN 4_R"};
    for (const auto& track : plan) EXPECT_TRUE(shows(*sheet, QString::fromStdString(track))) << track;
    EXPECT_TRUE(shows(*sheet, "Track list, 5 tracks")) << texts(*sheet);

    // 5. Session data with its defaults, the run confirmation, the sign-in, the processing.
    ASSERT_TRUE(click(*sheet, "Next"));
    ASSERT_TRUE(pumpUntil([&] { return button(*sheet, "Import") != nullptr; }, 30s)) << texts(*sheet);
    pictures.take(panel, "session-data");
    ASSERT_TRUE(click(*sheet, "Import"));
    ASSERT_TRUE(pumpUntil([&] { return button(*sheet, "Import 5 Tracks") != nullptr; }, 30s)) << texts(*sheet);
    pictures.take(panel, "confirmation");
    ASSERT_TRUE(click(*sheet, "Import 5 Tracks"));
    signIn(pictures);
    pumpUntil([&] { return button(panel, "Start new") != nullptr; }, 15s);
    pictures.take(panel, "processing");
    std::fprintf(stderr, "processing: %s\n", texts(panel).c_str());
    ASSERT_TRUE(pumpUntil([&] { return button(panel, "Start new") != nullptr; }, 300s)) << texts(panel);
    pictures.take(panel, "outcome");
    std::fprintf(stderr, "outcome: %s\n", texts(panel).c_str());

    // 6. The session as the stand-in holds it: the plan's tracks in its order, each clip where the AAF puts it.
    const auto session = nlohmann::json::parse(ScratchFolder::contents(folder / "session.json"), nullptr, false);
    ASSERT_TRUE(session.is_object());
    std::fprintf(stderr, "session: %s\n", session.dump(1).c_str());
    // The default template's category folders come first; the plan's tracks follow at the top level, in
    // its order (their names in the import's own case), each holding its clip at the composition's start
    // (01:00:00:00 at 29.97 fps, 172972800 samples) and of the AAF's length, within a frame.
    const auto& all = session["tracks"];
    ASSERT_GE(all.size(), plan.size());
    const double frame = 48000 * 1.001 / 30;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const auto& track = all[all.size() - plan.size() + i];
        const std::string name = track.value("name", "");
        SCOPED_TRACE(name);
        EXPECT_EQ(QString::fromStdString(name).compare(QString::fromStdString(plan[i]), Qt::CaseInsensitive), 0);
        EXPECT_EQ(track.value("kind", ""), "audio");
        EXPECT_EQ(track.value("parent", ""), "");
        EXPECT_TRUE(track["color"].is_string());
        const auto& clips = session["clips"][name];
        ASSERT_FALSE(clips.empty());
        EXPECT_NEAR(clips.front()["start"].get<double>(), 172972800, frame);
        const double length = clips.back()["end"].get<double>() - clips.front()["start"].get<double>();
        EXPECT_NEAR(length, i < 3 ? (i == 0 ? 96096 : 48048) : 144144, frame);
    }

    // Back at the start, the AAF tops the recent list.
    ASSERT_TRUE(click(panel, "Start new"));
    ASSERT_TRUE(pumpUntil([&] { return shows(panel, "MC_Audio_Levels"); }, 20s)) << texts(panel);
    pictures.take(panel, "start-again");

    // A second start in the same folders: the recent list, and no welcome.
    closePanel();
    auto& again = openPanel();
    ASSERT_TRUE(pumpUntil([&] { return shows(again, "Untitled"); }, 60s)) << texts(again);
    EXPECT_TRUE(pumpUntil([&] { return shows(again, "MC_Audio_Levels"); }, 20s)) << texts(again);
    EXPECT_FALSE(pumpUntil([&] { return shows(again, "Welcome to Kadro"); }, 3s));
    pictures.take(again, "second-start");
    expectNothingLeft();
}

// Drops `files` on `target` as the desktop would.
void drop(QWidget& target, const std::vector<fs::path>& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const auto& file : files) urls << QUrl::fromLocalFile(QString::fromStdString(file.string()));
    data.setUrls(urls);
    const QPoint at = target.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &dropped);
}

TEST_F(PanelRoad, TwoAAFsDroppedTogetherArrangedAndImported) {
    KADRO_REQUIRE_CORPUS(corpus);
    const fs::path first = corpus / "aaf/libaaf/aaf/PT_Fades_A.aaf", second = corpus / "aaf/libaaf/aaf/PT_Fades_B.aaf";
    RoadPictures pictures("multi-aaf");
    auto& panel = openPanel();
    ASSERT_TRUE(pumpUntil([&] { return shows(panel, "Untitled"); }, 60s)) << texts(panel);
    if (pumpUntil([&] { return button(panel, "Start") != nullptr; }, 10s)) {
        ASSERT_TRUE(click(panel, "Start"));
        QDialog* tour = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (tour = testing::topLevel<QDialog>()) != nullptr && button(*tour, "Close"); }, 20s));
        ASSERT_TRUE(click(*tour, "Close"));
    }
    pictures.take(panel, "start");
    QWidget* root = panel.findChild<QWidget*>("kadro.root");
    ASSERT_NE(root, nullptr);
    drop(*root, {first, second});
    QDialog* sheet = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (sheet = testing::topLevel<QDialog>()) != nullptr; }, 30s)) << texts(panel);
    ASSERT_TRUE(pumpUntil([&] { return shows(*sheet, "PT_Fades_B"); }, 60s)) << texts(*sheet);
    pictures.take(panel, "arrangement");
    for (const char* line : {"PT_Fades_A.aaf", "PT_Fades_B.aaf", "0.7 MB · 2 tracks · 22 clips"})
        EXPECT_TRUE(shows(*sheet, QString::fromUtf8(line))) << line << " not in " << texts(*sheet);

    // Chained, analysed together, imported.
    ASSERT_TRUE(click(*sheet, "Next", 30s)) << texts(*sheet);
    ASSERT_TRUE(pumpUntil([&] { return shows(*sheet, "AAF check") && button(*sheet, "Continue to app"); }, 120s))
        << texts(*sheet);
    pictures.take(panel, "analysis");
    ASSERT_TRUE(click(*sheet, "Continue to app"));
    ASSERT_TRUE(pumpUntil([&] { return button(*sheet, "Next") != nullptr; }, 120s)) << texts(*sheet);
    pictures.take(panel, "visualiser");
    ASSERT_TRUE(click(*sheet, "Next"));
    ASSERT_TRUE(click(*sheet, "Import", 30s)) << texts(*sheet);
    QAbstractButton* run = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        for (auto* candidate : sheet->findChildren<QAbstractButton*>())
            if (candidate->isVisible() && candidate->text().startsWith("Import ") && candidate->text().endsWith(" Tracks"))
                run = candidate;
        return run != nullptr;
    }, 30s)) << texts(*sheet);
    pictures.take(panel, "confirmation");
    QTest::mouseClick(run, Qt::LeftButton);
    signIn(pictures);
    ASSERT_TRUE(pumpUntil([&] { return button(panel, "Start new") != nullptr; }, 300s)) << texts(panel);
    pictures.take(panel, "outcome");

    // The second reel's clips follow the first's on the same tracks.
    const auto session = nlohmann::json::parse(ScratchFolder::contents(folder / "session.json"), nullptr, false);
    ASSERT_TRUE(session.is_object());
    EXPECT_TRUE(shows(panel, "Complete")) << texts(panel);
    std::vector<double> starts;
    for (const auto& [track, clips] : session["clips"].items())
        for (const auto& clip : clips) starts.push_back(clip["start"].get<double>());
    ASSERT_FALSE(starts.empty()) << session.dump();
    // The first reel runs 00:00:34:07; the chained second starts after it.
    EXPECT_GE(*std::max_element(starts.begin(), starts.end()) - *std::min_element(starts.begin(), starts.end()), 34 * 48000)
        << session["clips"].dump();
    expectNothingLeft();
}

} // namespace
} // namespace standin
