// The panel's whole road as a user meets it: each case runs under scripts/launch as scripts/run does
// (private folders, the workstation stand-in with an empty session, the services stand-in), with
// kadro-host's library in this process, in plug-in mode on the laid-out bundle, and the real daemon the
// panel installs and starts from it. QTest drives the panel; each step leaves a numbered picture in the
// build tree.
#include "StandIns/Host/HostWindow.h"
#include "StandIns/Host/HostedPlugin.h"
#include "StandIns/Host/tests/PanelProbes.h"
#include "StandIns/Host/tests/road/RoadSessionReader.h"

#include "Morvane/MorvaneFixtures/FixtureWriter.h"

#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/RequiredTool.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QFileDialog>
#include <QMimeData>
#include <QUrl>
#include <QPainter>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <typeinfo>
#include <unistd.h>

namespace standin {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kadro::testing::ScratchFolder;
using testing::button;
using testing::pumpUntil;
using testing::shows;
using testing::texts;

// Whether `sheet` still shows a loading spinner (the web page's, before it has loaded).
bool loading(const QWidget& sheet) {
    for (const auto* child : sheet.findChildren<QWidget*>())
        if (child->isVisibleTo(&sheet) && std::string(typeid(*child).name()).find("Spinner") != std::string::npos)
            return true;
    return false;
}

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

// A planned track as the visualiser shows it, and as the import writes it: the default naming style,
// title casing, gives the session a name differing from the plan's in case only ("UNKNOWN 4_L" is
// "Unknown 4_L": a side suffix keeps its case); the folder of the default template it lands in, the category's palette cell; its
// clips as [start, end) in samples from time code zero.
struct PlannedTrack {
    std::string shown;
    std::string category;
    std::string imported;
    std::string folder; // the template's category folder it lands in; empty: the top level
    std::pair<int, int> cell;
    std::vector<std::pair<std::int64_t, std::int64_t>> clips;
};

// The track names the visualiser's headers show, top to bottom.
std::vector<std::string> shownTrackOrder(const QWidget& sheet, const std::vector<PlannedTrack>& plan) {
    std::vector<std::pair<int, std::string>> found;
    for (const auto* label : sheet.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&sheet)) continue;
        for (const auto& track : plan)
            if (label->toolTip().compare(QString::fromStdString(track.shown), Qt::CaseInsensitive) == 0)
                found.emplace_back(label->mapTo(&sheet, QPoint(0, 0)).y(), track.shown);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (const auto& [y, name] : found) out.push_back(name);
    return out;
}

// The category a track header shows beside the track's name.
bool showsCategory(const QWidget& sheet, const PlannedTrack& track) {
    for (const auto* label : sheet.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&sheet) ||
            label->toolTip().compare(QString::fromStdString(track.shown), Qt::CaseInsensitive) != 0)
            continue;
        for (auto* header = label->parentWidget(); header && header != &sheet; header = header->parentWidget())
            for (const auto* other : header->findChildren<QLabel*>())
                if (other->isVisibleTo(&sheet) && other->text() == QString::fromStdString(track.category)) return true;
    }
    return false;
}

// In the chooser titled `title` (any when empty), once it shows: goes to the folder of `path`, types its
// name and presses Open or Save; false when there is no such chooser within `bound`, or it stays. (A
// typed whole path is cut to its name by the chooser's completion here, its folder lost.)
bool typeIntoChooser(const fs::path& path, const QString& title = {}, std::chrono::seconds bound = 20s) {
    QFileDialog* chooser = nullptr;
    if (!pumpUntil([&] { return (chooser = testing::topLevel<QFileDialog>(title)) != nullptr; }, bound)) return false;
    auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
    auto* box = chooser->findChild<QDialogButtonBox*>("buttonBox");
    if (!name || !box) return false;
    chooser->setDirectory(QString::fromStdString(path.parent_path().string()));
    name->clear();
    QTest::keyClicks(name, QString::fromStdString(path.filename().string()));
    QAbstractButton* press = nullptr;
    for (auto* candidate : box->buttons())
        if (box->buttonRole(candidate) == QDialogButtonBox::AcceptRole) press = candidate;
    // The chooser reads the typed text through its file model: pressed once it names the file.
    const auto typed = QStringList{QString::fromStdString(path.string())};
    if (!press || !pumpUntil([&] { return press->isEnabled() && chooser->selectedFiles() == typed; }, 10s)) return false;
    QTest::mouseClick(press, Qt::LeftButton);
    const QPointer<QFileDialog> watched(chooser);
    return pumpUntil([&] { return !watched || !watched->isVisible(); }, 10s);
}

// The start screen's import card, visible.
QWidget* importCard(const QWidget& panel) {
    for (auto* child : panel.findChildren<QWidget*>())
        if (child->isVisible() && child->accessibleName() == "Import AAF") return child;
    return nullptr;
}

// The recent-AAF card of `aaf`, by its tool tip (the file's path), with its left edge.
QWidget* recentCard(const QWidget& panel, const fs::path& aaf, int* left = nullptr) {
    for (auto* child : panel.findChildren<QWidget*>())
        if (child->isVisible() && child->toolTip() == QString::fromStdString(aaf.string())) {
            if (left) *left = child->mapTo(&panel, QPoint(0, 0)).x();
            return child;
        }
    return nullptr;
}

// Whether `aaf` is the first card of the recent list: none of the others lies left of it.
bool topsRecents(const QWidget& panel, const fs::path& aaf, const std::vector<fs::path>& others) {
    int first = 0;
    if (!recentCard(panel, aaf, &first)) return false;
    for (const auto& other : others) {
        int at = 0;
        if (recentCard(panel, other, &at) && at < first) return false;
    }
    return true;
}

// The panel's account state lives as long as the process and reads once whether the welcome was seen:
// only the first road of a process meets the welcome, until its Start.
bool welcomeSeen = false;

// What a variable of scripts/launch holds; empty when unset.
std::string launched(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string contentsOf(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The folders, stand-ins and services scripts/launch started for this case, and the plug-in opened in a
// host window on demand.
class PanelRoad : public ::testing::Test {
protected:
    PanelRoad() {
        if (launchRoot.empty()) throw std::runtime_error("the road runs under scripts/launch");
        ptslPort = static_cast<std::uint16_t>(std::stoi(launched("KADRO_PTSL_PORT")));
        started = std::chrono::steady_clock::now();
    }
    ~PanelRoad() override {
        closePanel();
        letClosedGraphsGo();
        stopDaemons();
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
    // its own, must not be handed it. A graph's root view goes with its teardown.
    void letClosedGraphsGo() {
        EXPECT_TRUE(pumpUntil([] {
            const auto all = QApplication::allWidgets();
            return std::none_of(all.begin(), all.end(), [](const QWidget* w) { return w->objectName() == "kadro.root"; });
        }, 120s)) << "a closed panel's graph was not torn down";
    }

    // Clicks the visible button `text` of `widget`; false when there is none within `bound`.
    bool click(const QWidget& widget, const QString& text, std::chrono::seconds bound = 30s) {
        QAbstractButton* found = nullptr;
        if (!pumpUntil([&] { return (found = button(widget, text)) != nullptr; }, bound)) return false;
        QTest::mouseClick(found, Qt::LeftButton);
        return true;
    }

    // The services stand-in's log.
    std::string servicesLog() const { return contentsOf(launchRoot / "services" / "services.log"); }
    bool servicesAnswered(const std::string& request) const { return servicesLog().find(request) != std::string::npos; }
    // The code of the last mail to `email` in the services' log; empty when none came.
    std::string mailedCode(const std::string& email) const {
        const std::regex mail("mail to " + email + ": your sign-up code is ([0-9]{6})");
        const auto log = servicesLog();
        std::string code;
        for (std::sregex_iterator it(log.begin(), log.end(), mail), end; it != end; ++it) code = (*it)[1];
        return code;
    }

    // The sign-in card the workflow sheet shows for a waiting run.
    QWidget* accountCard() {
        QWidget* card = nullptr;
        pumpUntil([&] {
            for (auto* top : QApplication::topLevelWidgets())
                if (top->isVisible() && (button(*top, "Sign Up") || button(*top, "Verify"))) card = top;
            return card != nullptr;
        }, 30s);
        return card;
    }

    // A new user's sign-up on the card: the form, the code the mail carries (from the services' log)
    // typed into the verification screen.
    void signUp(RoadPictures& pictures, const std::string& email) {
        QWidget* card = accountCard();
        ASSERT_NE(card, nullptr) << texts(*window);
        ASSERT_TRUE(shows(*card, "Sign up to continue")) << texts(*card);
        for (const auto& [placeholder, text] : std::vector<std::pair<QString, std::string>>{
                 {"First Name", "Road"}, {"Last Name", "Tester"}, {"Email", email}, {"Password", "road-password"},
                 {"Confirm Password", "road-password"}}) {
            auto* edit = testing::field(*card, placeholder);
            ASSERT_NE(edit, nullptr) << placeholder.toStdString() << ": " << texts(*card);
            QTest::keyClicks(edit, QString::fromStdString(text));
        }
        pictures.take(*window, "sign-up");
        ASSERT_TRUE(click(*card, "Sign Up", 10s)) << texts(*card);
        ASSERT_TRUE(pumpUntil([&] { return shows(*card, "Verify your email"); }, 30s)) << texts(*card) << servicesLog();
        std::string code;
        ASSERT_TRUE(pumpUntil([&] { return !(code = mailedCode(email)).empty(); }, 10s)) << servicesLog();
        // The screen's title shows before its code cells and button have come in.
        QAbstractButton* verify = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (verify = button(*card, "Verify")) != nullptr; }, 30s)) << texts(*card);
        QLineEdit* digits = nullptr;
        for (auto* edit : card->findChildren<QLineEdit*>())
            if (edit->isVisibleTo(card)) digits = edit;
        ASSERT_NE(digits, nullptr) << texts(*card);
        digits->setFocus();
        QTest::keyClicks(digits, QString::fromStdString(code));
        pictures.take(*window, "verify-code");
        QTest::mouseClick(verify, Qt::LeftButton);
        ASSERT_TRUE(pumpUntil([&] { return servicesAnswered("POST /auth/v1/verify 200"); }, 30s)) << servicesLog();
    }

    // The sign-in card's Sign In screen, with the ready account scripts/launch made.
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
        QTest::keyClicks(testing::field(*card, "Email"), QString::fromStdString(launched("KADRO_READY_EMAIL")));
        QTest::keyClicks(testing::field(*card, "Password"), QString::fromStdString(launched("KADRO_READY_PASSWORD")));
        pictures.take(*window, "sign-in");
        ASSERT_TRUE(click(*card, "Sign In", 10s)) << texts(*card);
        ASSERT_TRUE(pumpUntil([&] { return servicesAnswered("POST /auth/v1/token 200"); }, 30s)) << texts(*card) << servicesLog();
    }

    // The AAF chosen through the start screen's import card and the chooser, its name typed: the
    // workflow sheet with the analysis finished; none when the road does not get there.
    QDialog* chooseFromTheStartScreen(const fs::path& aaf, RoadPictures& pictures) {
        QWidget* card = nullptr;
        if (!pumpUntil([&] { return (card = importCard(*window)) != nullptr; }, 20s)) {
            ADD_FAILURE() << "no import card: " << texts(*window);
            return nullptr;
        }
        QTest::mouseClick(card, Qt::LeftButton);
        if (!pumpUntil([&] { return testing::topLevel<QFileDialog>() != nullptr; }, 10s)) {
            ADD_FAILURE() << "no chooser: " << texts(*window);
            return nullptr;
        }
        pictures.take(*window, "chooser");
        if (!typeIntoChooser(aaf)) {
            ADD_FAILURE() << "the chooser did not take " << aaf;
            return nullptr;
        }
        QDialog* sheet = nullptr;
        if (!pumpUntil([&] { return (sheet = testing::topLevel<QDialog>()) != nullptr && shows(*sheet, "AAF check"); }, 60s) ||
            !pumpUntil([&] { return button(*sheet, "Continue to app") || button(*sheet, "Close"); }, 120s)) {
            ADD_FAILURE() << "no finished analysis: " << (sheet ? texts(*sheet) : texts(*window));
            return nullptr;
        }
        return sheet;
    }

    // 4-5: the visualiser shows `plan` (names, categories, order), session data with its defaults, the
    // run confirmation, the sign-in when `signsIn`, the processing and its outcome.
    void importThePlan(QDialog& sheet, RoadPictures& pictures, const std::vector<PlannedTrack>& plan, bool signsIn) {
        importThePlan(sheet, pictures, plan, [&] { if (signsIn) signIn(pictures); });
    }
    template <class Account>
    void importThePlan(QDialog& sheet, RoadPictures& pictures, const std::vector<PlannedTrack>& plan, Account account) {
        ASSERT_TRUE(click(sheet, "Continue to app")) << texts(sheet);
        // Next is enabled once the classification has finished.
        ASSERT_TRUE(pumpUntil([&] { return button(sheet, "Next") != nullptr; }, 120s)) << texts(sheet);
        std::vector<std::string> names;
        for (const auto& track : plan) names.push_back(track.shown);
        // The track list may still be laying its rows out.
        const auto header = QString("Track list, %1 tracks").arg(plan.size());
        pumpUntil([&] { return shownTrackOrder(sheet, plan) == names && shows(sheet, header); }, 20s);
        pictures.take(*window, "visualiser");
        EXPECT_EQ(shownTrackOrder(sheet, plan), names) << texts(sheet);
        EXPECT_TRUE(shows(sheet, header)) << texts(sheet);
        for (const auto& track : plan)
            EXPECT_TRUE(showsCategory(sheet, track)) << track.shown << " as " << track.category << ": " << texts(sheet);

        runTheImport(sheet, pictures, account, QString("Import %1 Tracks").arg(plan.size()));
    }

    // The visualiser's Next, session data with its defaults, the run confirmation (its button `run`, or
    // any "Import N Tracks"), the account step, the processing and its outcome.
    template <class Account>
    void runTheImport(QDialog& sheet, RoadPictures& pictures, Account account, const QString& run = {}) {
        startTheRun(sheet, pictures, account, run);
        if (HasFatalFailure()) return;
        pumpUntil([&] { return button(*window, "Start new") != nullptr; }, 15s);
        pictures.take(*window, "processing");
        ASSERT_TRUE(pumpUntil([&] { return button(*window, "Start new") != nullptr; }, 300s)) << texts(*window);
        pictures.take(*window, "outcome");
        EXPECT_TRUE(shows(*window, "Complete")) << texts(*window);
    }

    // From the visualiser's Next to the run's start: session data, its run button (Import, or the
    // organise run's), the confirmation (`run`, or any "... N Tracks") and the account step.
    template <class Account>
    void startTheRun(QDialog& sheet, RoadPictures& pictures, Account account, const QString& run = {}) {
        ASSERT_TRUE(click(sheet, "Next"));
        QAbstractButton* proceed = nullptr;
        ASSERT_TRUE(pumpUntil([&] {
            for (const char* text : {"Import", "Organize", "Organise", "Zedizove"})
                if ((proceed = button(sheet, text))) return true;
            return false;
        }, 30s)) << texts(sheet);
        pictures.take(*window, "session-data");
        QTest::mouseClick(proceed, Qt::LeftButton);
        QAbstractButton* confirm = nullptr;
        ASSERT_TRUE(pumpUntil([&] {
            for (auto* candidate : sheet.findChildren<QAbstractButton*>())
                if (candidate->isVisible() && candidate->isEnabled() &&
                    (run.isEmpty() ? candidate->text().endsWith(" Tracks") && !candidate->text().startsWith("Delete") &&
                                         !candidate->text().startsWith("Rename")
                                   : candidate->text() == run))
                    confirm = candidate;
            return confirm != nullptr;
        }, 30s)) << texts(sheet);
        pictures.take(*window, "confirmation");
        QTest::mouseClick(confirm, Qt::LeftButton);
        account();
    }

    // 6. The session read back over the scripting service: the plan's tracks, named as the import names
    // them, in `order` (the plan's, or the template's where its folders take them), each in its folder
    // and its category's palette cell, holding the plan's clips within `slack` samples.
    void expectSession(const std::vector<PlannedTrack>& plan, const std::vector<std::string>& expected, double slack) {
        testing::RoadSessionReader reader(ptslPort);
        const auto tracks = reader.tracks();
        const auto clips = reader.clips();
        std::vector<std::string> order;
        for (const auto& track : tracks)
            for (const auto& planned : plan)
                if (track.name == planned.imported) order.push_back(track.name);
        std::string all;
        for (const auto& track : tracks) all += "\n  " + track.name + " in \"" + track.parent + "\" " + track.type;
        EXPECT_EQ(order, expected) << "the session's tracks:" << all;
        for (const auto& planned : plan) {
            SCOPED_TRACE(planned.imported);
            const auto track = std::find_if(tracks.begin(), tracks.end(), [&](const auto& t) { return t.name == planned.imported; });
            ASSERT_NE(track, tracks.end());
            EXPECT_EQ(track->type, "AudioTrack");
            EXPECT_EQ(track->parent, planned.folder);
            EXPECT_EQ(track->cell, std::optional(planned.cell));
            std::vector<std::pair<std::int64_t, std::int64_t>> held;
            for (const auto& clip : clips)
                if (clip.track == planned.imported) held.emplace_back(clip.start, clip.start + clip.length);
            ASSERT_EQ(held.size(), planned.clips.size()) << ::testing::PrintToString(held);
            for (std::size_t i = 0; i < held.size(); ++i) {
                EXPECT_NEAR(double(held[i].first), double(planned.clips[i].first), slack) << "clip " << i;
                EXPECT_NEAR(double(held[i].second), double(planned.clips[i].second), slack) << "clip " << i;
            }
        }
    }

    // The panels' graphs close their daemon connections when torn down, but the panel's process-wide
    // account state owns a daemon client of its own, kept for the life of the process: in this process
    // the daemon never loses its last client and so never reaches its idle exit. It is stopped as the
    // host's end would leave it, and must go with its socket; the stand-in goes on SIGTERM with its own.
    void expectNothingLeft() {
        closePanel();
        const auto daemons = processesIn(launchRoot);
        EXPECT_EQ(daemons.size(), 1u) << ::testing::PrintToString(daemons);
        stopDaemons();
        EXPECT_TRUE(pumpUntil([&] { return processesIn(launchRoot).empty(); }, 30s))
            << "still running: " << ::testing::PrintToString(processesIn(launchRoot));
        // The daemon went with its sockets; the workstation stand-in's own stays until scripts/launch ends it.
        EXPECT_EQ(socketsIn(launchRoot / "data"), std::vector<fs::path>{});
        EXPECT_EQ(socketsIn(launchRoot / "runtime"), std::vector<fs::path>{});
    }
    // A copy of a corpus AAF in the road's own folder, beside links to the folders next to the original
    // (media found beside it stay found): an import writes its temporary AAF next to the one it reads.
    fs::path privateCopy(const fs::path& aaf) {
        const fs::path into = folder / "aaf";
        fs::create_directories(into);
        for (const auto& entry : fs::directory_iterator(aaf.parent_path()))
            if (entry.is_directory() && !fs::exists(into / entry.path().filename()))
                fs::create_directory_symlink(entry.path(), into / entry.path().filename());
        fs::copy_file(aaf, into / aaf.filename(), fs::copy_options::overwrite_existing);
        fs::permissions(into / aaf.filename(), fs::perms::owner_read | fs::perms::owner_write);
        return into / aaf.filename();
    }
    void stopDaemons() {
        for (const pid_t pid : processesIn(launchRoot)) ::kill(pid, SIGTERM);
    }

    const fs::path launchRoot{launched("KADRO_LAUNCH_ROOT")};
    ScratchFolder folder;
    std::uint16_t ptslPort = 0;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<HostedPlugin> plugin;
    std::chrono::steady_clock::time_point started;
};

// A MorvaneFixtures reel with named dialogue, music and effects tracks and its media beside it, at 25
// fps from 01:00:00:00.
morvane::fixtures::WrittenFixture writeNamedReel(const fs::path& folder) {
    using morvane::fixtures::ScenarioClip;
    const auto clip = [](const char* source, double start, double length) {
        ScenarioClip c;
        c.source = source;
        c.start = static_cast<std::int64_t>(start * 48000);
        c.length = static_cast<std::int64_t>(length * 48000);
        return c;
    };
    morvane::fixtures::FixtureScenario reel;
    reel.name = "Reel_2_Named";
    reel.rate = morvane::fixtures::FixtureFrameRate::ndf(25);
    reel.startFrames = 90000;
    reel.tracks = {
        {"DX 1", {clip("dx_sc12_take3.wav", 1, 3), clip("dx_sc12_take4.wav", 5, 2)}},
        {"MUSIC", {clip("music_score_cue1.wav", 0, 8)}},
        {"SFX", {clip("sfx_door_slam.wav", 2, 1), clip("sfx_footsteps.wav", 4, 2.5)}},
    };
    fs::create_directories(folder);
    return morvane::fixtures::FixtureWriter::write(reel, folder);
}

TEST_F(PanelRoad, OneAAFFromTheStartScreenToTheOrganisedSession) {
    KADRO_REQUIRE_CORPUS(corpus);
    KADRO_REQUIRE_TOOLS("/usr/bin/pdftotext");
    const fs::path aaf = privateCopy(corpus / "aaf/libaaf/aaf/MC_Audio_Levels.aaf");
    ASSERT_TRUE(fs::is_regular_file(aaf)) << aaf;
    RoadPictures pictures("one-aaf");

    // 1. First start: the connection, the start screen with the stand-in's session, the welcome, the tour.
    auto& panel = openPanel();
    EXPECT_TRUE(shows(panel, "Connecting to Kadro"));
    pictures.take(panel, "connecting");
    ASSERT_TRUE(pumpUntil([&] { return shows(panel, "Untitled"); }, 60s)) << texts(panel);
    pictures.take(panel, "start");
    ASSERT_TRUE(pumpUntil([&] { return shows(panel, "Welcome to Kadro"); }, 20s)) << texts(panel);
    pictures.take(panel, "welcome");
    ASSERT_TRUE(click(panel, "Start")) << texts(panel);
    welcomeSeen = true;
    QDialog* tour = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (tour = testing::topLevel<QDialog>()) != nullptr && button(*tour, "Close"); }, 20s));
    EXPECT_TRUE(pumpUntil([&] { return servicesAnswered("GET /static/html/onboarding_kadro/kadro-onboarding.html 200"); }, 20s))
        << servicesLog();
    EXPECT_TRUE(pumpUntil([&] { return !loading(*tour); }, 20s));
    pictures.take(panel, "onboarding");
    ASSERT_TRUE(click(*tour, "Close"));
    ASSERT_TRUE(pumpUntil([&] { return testing::topLevel<QDialog>() == nullptr; }, 10s));
    EXPECT_FALSE(shows(panel, "Welcome to Kadro"));

    // 2. The AAF through the start screen's chooser: its folder, its name typed, Open.
    QDialog* sheet = chooseFromTheStartScreen(aaf, pictures);
    ASSERT_NE(sheet, nullptr);

    // 3. The analysis dialog: its media lie outside the corpus, so the check's verdict is critical, on
    // media handling alone.
    EXPECT_TRUE(pumpUntil([&] { return shows(*sheet, "All 2 linked files missing"); }, 60s)) << texts(*sheet);
    EXPECT_TRUE(shows(*sheet, "1 critical")) << texts(*sheet);
    pictures.take(panel, "analysis");
    EXPECT_TRUE(shows(*sheet, "MC_Audio_Levels")) << texts(*sheet);

    // The check report saved as PDF through the save panel, its name typed, and read back as text.
    QAbstractButton* exportButton = nullptr;
    for (auto* candidate : sheet->findChildren<QAbstractButton*>())
        if (candidate->isVisible() && candidate->toolTip() == "Save the AAF check as a PDF report") exportButton = candidate;
    ASSERT_NE(exportButton, nullptr) << texts(*sheet);
    const fs::path report = folder / "MC check.pdf";
    // The save panel runs its own loop: a timer inside it types the name.
    QTimer savePanel;
    savePanel.setInterval(100);
    bool saved = false;
    QObject::connect(&savePanel, &QTimer::timeout, [&] {
        if (!testing::topLevel<QFileDialog>("Save AAF report")) return;
        savePanel.stop();
        pictures.take(panel, "report-save-panel");
        saved = typeIntoChooser(report, "Save AAF report");
    });
    savePanel.start();
    QTest::mouseClick(exportButton, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return saved && fs::exists(report); }, 30s)) << texts(*sheet);
    const auto reportText = testing::run({"/usr/bin/pdftotext", "-layout", report.string(), "-"});
    for (const char* line : {"MC_Audio_Levels", "Media handling", "All 2 linked", "48000 Hz", "01:00:00:00"})
        EXPECT_NE(reportText.find(line), std::string::npos) << line << " not in\n" << reportText;

    // 4-6. The plan: five tracks of unknown material, their clips as the AAF places them from the
    // composition's start (01:00:00:00 at 29.97 fps, 172972800 samples): two on the first track. The
    // last two play the same channel of one mono file with different gains: no stereo pair.
    constexpr std::int64_t hour = 172972800;
    const std::pair<int, int> grey{3, 23};
    const std::vector<PlannedTrack> plan{
        {"UNKNOWN 1", "Unknown", "Unknown 1", "", grey, {{hour, hour + 48048}, {hour + 48048, hour + 96096}}},
        {"UNKNOWN 2", "Unknown", "Unknown 2", "", grey, {{hour, hour + 48048}}},
        {"UNKNOWN 3", "Unknown", "Unknown 3", "", grey, {{hour, hour + 48048}}},
        {"UNKNOWN 4", "Unknown", "Unknown 4", "", grey, {{hour, hour + 144144}}},
        {"UNKNOWN 5", "Unknown", "Unknown 5", "", grey, {{hour, hour + 144144}}},
    };
    importThePlan(*sheet, pictures, plan, true);
    // The default template's category folders come first; the unknown tracks follow at the top level.
    expectSession(plan, {"Unknown 1", "Unknown 2", "Unknown 3", "Unknown 4", "Unknown 5"}, 48000 * 1.001 / 30);

    // Back at the start, the AAF tops the recent list.
    ASSERT_TRUE(click(panel, "Start new"));
    ASSERT_TRUE(pumpUntil([&] { return topsRecents(panel, aaf, {}); }, 20s)) << texts(panel);
    pictures.take(panel, "start-again");

    // Opened again from the recent list and left with Escape: the leave confirmation, the start screen.
    QTest::mouseClick(recentCard(panel, aaf), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return (sheet = testing::topLevel<QDialog>()) != nullptr && shows(*sheet, "AAF check"); }, 60s))
        << texts(panel);
    // Escape leaves only once no work runs: the analysis has finished when the visualiser's Next is enabled.
    if (pumpUntil([&] { return button(*sheet, "Continue to app") != nullptr; }, 10s)) {
        ASSERT_TRUE(click(*sheet, "Continue to app"));
    }
    ASSERT_TRUE(pumpUntil([&] { return button(*sheet, "Next") != nullptr; }, 120s)) << texts(*sheet);
    // The host's close button with the editor open: one question over the sheet (no window blocks the
    // button); keeping the editor keeps the window and the sheet.
    auto* closeButton = panel.findChild<QAbstractButton*>("kadro.window.close");
    ASSERT_NE(closeButton, nullptr);
    QTest::mouseClick(closeButton, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return button(*sheet, "Clear the Editor and Close") != nullptr; }, 10s))
        << texts(*sheet);
    QTest::mouseClick(closeButton, Qt::LeftButton);
    pictures.take(panel, "close-question");
    ASSERT_TRUE(click(*sheet, "Keep Editing"));
    ASSERT_TRUE(pumpUntil([&] { return button(*sheet, "Clear the Editor and Close") == nullptr; }, 10s));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(sheet->isVisible());
    sheet->activateWindow();
    ASSERT_TRUE(pumpUntil([&] { return sheet->isActiveWindow(); }, 10s));
    // Escape waits for work the editor still finishes (slow on a loaded machine): pressed again every
    // few seconds until the question shows.
    QAbstractButton* leave = nullptr;
    QElapsedTimer sincePress;
    ASSERT_TRUE(pumpUntil([&] {
        for (auto* top : QApplication::topLevelWidgets())
            if (top->isVisible() && (leave = button(*top, "Clear the Editor and Leave"))) return true;
        if (!sincePress.isValid() || sincePress.elapsed() > 3000) {
            QTest::keyClick(sheet, Qt::Key_Escape);
            sincePress.start();
        }
        return false;
    }, 30s)) << texts(*sheet);
    pictures.take(panel, "leave-confirmation");
    QTest::mouseClick(leave, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return testing::topLevel<QDialog>() == nullptr && importCard(panel); }, 20s)) << texts(panel);
    EXPECT_TRUE(topsRecents(panel, aaf, {}));
    pictures.take(panel, "left");

    // 2-6 again with a reel of named dialogue, music and effects tracks whose media lie beside it. The
    // plan: each renamed by the subcategory the knowledge base and the audio model find, in the
    // visualiser's order of categories; each lands in its category's folder of the default template,
    // the dialogue as a copy of the template's "Sync Dialogue" and the effects in "Hard FX"'s colour.
    const auto reel = writeNamedReel(folder / "reel");
    sheet = chooseFromTheStartScreen(reel.aaf, pictures);
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(shows(*sheet, "missing")) << texts(*sheet);
    pictures.take(panel, "named-analysis");
    constexpr std::int64_t hour25 = 3600 * 48000;
    const auto clipsOf = [&](const char* name) {
        std::vector<std::pair<std::int64_t, std::int64_t>> out;
        for (const auto& c : reel.sidecar.track(name).clips) out.emplace_back(hour25 + c.start, hour25 + c.end);
        return out;
    };
    const std::vector<PlannedTrack> named{
        {"Sync Dialogue 1", "DX", "Sync Dialogue 1", "DX", {1, 11}, clipsOf("DX 1")},
        {"Instrumental Music", "MX", "Instrumental Music", "MX", {1, 15}, clipsOf("MUSIC")},
        {"Hard Effects", "FX", "Hard Effects", "FX", {1, 22}, clipsOf("SFX")},
    };
    importThePlan(*sheet, pictures, named, false);
    // Each in its category's folder of the default template, which orders dialogue, effects, music.
    expectSession(named, {"Sync Dialogue 1", "Hard Effects", "Instrumental Music"}, 48000 / 25.0);
    ASSERT_TRUE(click(panel, "Start new"));
    ASSERT_TRUE(pumpUntil([&] { return topsRecents(panel, reel.aaf, {aaf}); }, 20s)) << texts(panel);

    // A second start in the same folders: the recent list, and no welcome.
    closePanel();
    auto& again = openPanel();
    ASSERT_TRUE(pumpUntil([&] { return shows(again, "Untitled"); }, 60s)) << texts(again);
    EXPECT_TRUE(pumpUntil([&] { return topsRecents(again, reel.aaf, {aaf}) && recentCard(again, aaf); }, 20s))
        << texts(again);
    EXPECT_FALSE(pumpUntil([&] { return shows(again, "Welcome to Kadro"); }, 3s));
    pictures.take(again, "second-start");
    expectNothingLeft();
}

// The session's tracks as a table (track, category folder, palette cell, width, folder, clip count),
// kept beside the road's pictures and printed.
std::string sessionTable(std::uint16_t port, const std::string& road) {
    testing::RoadSessionReader reader(port);
    const auto tracks = reader.tracks();
    const auto clips = reader.clips();
    std::string table = "| track | category | colour | width | folder | clips |\n|---|---|---|---|---|---|\n";
    for (const auto& track : tracks) {
        if (track.type != "AudioTrack") continue;
        const auto count = std::count_if(clips.begin(), clips.end(), [&](const auto& c) { return c.track == track.name; });
        const auto cell = track.cell ? "row " + std::to_string(track.cell->first) + ", column " + std::to_string(track.cell->second)
                                     : std::string("none");
        const auto width = track.format.substr(track.format.find('_') + 1);
        table += "| " + track.name + " | " + (track.parent.empty() ? "-" : track.parent) + " | " + cell + " | " + width +
                 " | " + (track.parent.empty() ? "(top level)" : track.parent) + " | " + std::to_string(count) + " |\n";
    }
    std::ofstream(fs::path(kadro::testing::build::roadPictures) / road / "session.md") << table;
    std::fprintf(stderr, "the session after the import:\n%s", table.c_str());
    return table;
}

// Opens Settings from the root's toolbar: the dialog with its category table filled; none otherwise.
QDialog* openSettings(QWidget& panel) {
    QAbstractButton* gear = nullptr;
    for (auto* candidate : panel.findChildren<QAbstractButton*>())
        if (candidate->isVisible() && candidate->accessibleName() == "Settings") gear = candidate;
    if (!gear) return nullptr;
    QTest::mouseClick(gear, Qt::LeftButton);
    QDialog* settings = nullptr;
    pumpUntil([&] {
        settings = nullptr;
        for (auto* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
                for (auto* table : dialog->findChildren<QTableView*>())
                    if (table->isVisibleTo(dialog) && table->model() && table->model()->rowCount() > 0) settings = dialog;
        return settings != nullptr;
    }, 20s);
    return settings;
}

// The first column of the visible category table's rows.
std::vector<std::string> categoryRows(const QDialog& settings) {
    std::vector<std::string> rows;
    for (auto* table : settings.findChildren<QTableView*>())
        if (table->isVisibleTo(&settings) && table->model())
            for (int row = 0; row < table->model()->rowCount(); ++row)
                rows.push_back(table->model()->index(row, 0).data().toString().toStdString());
    return rows;
}

TEST_F(PanelRoad, ANewUserSignsUpAndImportsANamedAAFWithItsMedia) {
    KADRO_REQUIRE_CORPUS(corpus);
    const fs::path aaf = privateCopy(corpus / "aaf/libaaf/aaf/LogicPro 10.7.4.5614.AAF");
    RoadPictures pictures("new-user");
    auto& panel = openPanel();
    ASSERT_TRUE(pumpUntil([&] { return shows(panel, "Untitled"); }, 60s)) << texts(panel);
    ASSERT_TRUE(pumpUntil([&] { return shows(panel, "Welcome to Kadro"); }, 20s)) << texts(panel);
    pictures.take(panel, "welcome");
    ASSERT_TRUE(click(panel, "Start")) << texts(panel);
    QDialog* tour = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (tour = testing::topLevel<QDialog>()) != nullptr && button(*tour, "Close"); }, 20s));
    ASSERT_TRUE(pumpUntil([&] { return servicesAnswered("GET /static/html/onboarding_kadro/kadro-onboarding.html 200"); }, 20s))
        << servicesLog();
    EXPECT_TRUE(pumpUntil([&] { return !loading(*tour); }, 20s));
    pictures.take(panel, "tour");
    ASSERT_TRUE(click(*tour, "Close"));
    ASSERT_TRUE(pumpUntil([&] { return testing::topLevel<QDialog>() == nullptr; }, 10s));

    // Settings from the root: the category table and its rows.
    QDialog* settings = openSettings(panel);
    ASSERT_NE(settings, nullptr) << texts(panel);
    pictures.take(panel, "settings-categories");
    const auto rows = categoryRows(*settings);
    EXPECT_GE(rows.size(), 3u) << ::testing::PrintToString(rows);
    settings->reject();
    ASSERT_TRUE(pumpUntil([&] { return testing::topLevel<QDialog>() == nullptr; }, 10s));

    // The AAF with its media beside it, imported by a new user who signs up on the way.
    QDialog* sheet = chooseFromTheStartScreen(aaf, pictures);
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(shows(*sheet, "missing")) << texts(*sheet);
    pictures.take(panel, "analysis");
    ASSERT_TRUE(click(*sheet, "Continue to app")) << texts(*sheet);
    ASSERT_TRUE(pumpUntil([&] { return button(*sheet, "Next") != nullptr; }, 120s)) << texts(*sheet);
    pictures.take(panel, "visualiser");
    runTheImport(*sheet, pictures, [&] { signUp(pictures, "new-user@example.com"); });
    if (HasFatalFailure()) return;

    // Classified with the knowledge base and the audio model the installed daemon found: the dialogue
    // tracks renamed by the category settings, each L/R pair merged into one stereo track in the
    // dialogue colour, moved into the template's dialogue folder.
    const auto table = sessionTable(ptslPort, "new-user");
    const auto tracks = testing::RoadSessionReader(ptslPort).tracks();
    int dialogue = 0;
    for (const auto& track : tracks) {
        if (!track.name.starts_with("Sync Dialogue ")) continue;
        SCOPED_TRACE(track.name);
        ++dialogue;
        // Either of the format's two names, as the host's generation prints it.
        EXPECT_THAT(track.format, ::testing::AnyOf("TF_Stereo", "TFormat_Stereo")) << table;
        EXPECT_EQ(track.cell, std::optional(std::pair{1, 11})) << table;
        EXPECT_EQ(track.parent, "DX") << table;
    }
    EXPECT_EQ(dialogue, 3) << table;
    expectNothingLeft();
}

TEST_F(PanelRoad, OrganisesTheOpenSessionAndStopsAnImport) {
    KADRO_REQUIRE_CORPUS(corpus);
    const fs::path first = privateCopy(corpus / "aaf/libaaf/aaf/PT_Fades_A.aaf"),
                   second = privateCopy(corpus / "aaf/libaaf/aaf/LogicPro 10.7.4.5614.AAF");
    RoadPictures pictures("organise-and-stop");
    auto& panel = openPanel();
    ASSERT_TRUE(pumpUntil([&] { return shows(panel, "Untitled"); }, 60s)) << texts(panel);
    if (pumpUntil([&] { return button(panel, "Start") != nullptr; }, 10s)) {
        ASSERT_TRUE(click(panel, "Start"));
        QDialog* tour = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (tour = testing::topLevel<QDialog>()) != nullptr && button(*tour, "Close"); }, 20s));
        ASSERT_TRUE(click(*tour, "Close"));
    }
    QDialog* sheet = chooseFromTheStartScreen(first, pictures);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(click(*sheet, "Continue to app")) << texts(*sheet);
    ASSERT_TRUE(pumpUntil([&] { return button(*sheet, "Next") != nullptr; }, 120s)) << texts(*sheet);
    runTheImport(*sheet, pictures, [&] { signIn(pictures); });
    ASSERT_TRUE(click(panel, "Start new"));

    // Organise the session the import left open, from the start screen's current-session card.
    QWidget* current = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        for (auto* child : panel.findChildren<QWidget*>())
            if (child->isVisible() && child->accessibleName() == "Use current session") current = child;
        return current != nullptr;
    }, 20s)) << texts(panel);
    pictures.take(panel, "organise-card");
    QTest::mouseClick(current, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return (sheet = testing::topLevel<QDialog>()) != nullptr; }, 60s)) << texts(panel);
    if (pumpUntil([&] { return button(*sheet, "Continue to app") != nullptr; }, 60s)) {
        ASSERT_TRUE(click(*sheet, "Continue to app"));
    }
    ASSERT_TRUE(pumpUntil([&] { return button(*sheet, "Next") != nullptr; }, 120s)) << texts(*sheet);
    pictures.take(panel, "organise-visualiser");
    startTheRun(*sheet, pictures, [] {});
    ASSERT_TRUE(pumpUntil([&] { return button(panel, "Start new") != nullptr; }, 300s)) << texts(panel);
    pictures.take(panel, "organised");
    EXPECT_TRUE(shows(panel, "Completed") || shows(panel, "Complete")) << texts(panel);
    ASSERT_TRUE(click(panel, "Start new"));

    // Stop during an import: the confirmation, then the run ends with its step in progress stopped.
    sheet = chooseFromTheStartScreen(second, pictures);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(click(*sheet, "Continue to app")) << texts(*sheet);
    ASSERT_TRUE(pumpUntil([&] { return button(*sheet, "Next") != nullptr; }, 120s)) << texts(*sheet);
    startTheRun(*sheet, pictures, [] {});
    ASSERT_TRUE(click(panel, QString::fromUtf8("\u25A0 Stop"), 60s)) << texts(panel);
    QAbstractButton* stop = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        for (auto* top : QApplication::topLevelWidgets())
            if (top->isVisible() && button(*top, "Keep Running")) stop = button(*top, "Stop");
        return stop != nullptr;
    }, 20s)) << texts(panel);
    pictures.take(panel, "stop-confirmation");
    QTest::mouseClick(stop, Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return button(panel, "Start new") != nullptr; }, 120s)) << texts(panel);
    pictures.take(panel, "stopped");
    EXPECT_FALSE(shows(panel, "Import completed")) << texts(panel);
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
    const fs::path first = privateCopy(corpus / "aaf/libaaf/aaf/PT_Fades_A.aaf"),
                   second = privateCopy(corpus / "aaf/libaaf/aaf/PT_Fades_B.aaf");
    RoadPictures pictures("multi-aaf");
    auto& panel = openPanel();
    ASSERT_TRUE(pumpUntil([&] { return shows(panel, "Untitled"); }, 60s)) << texts(panel);
    if (!welcomeSeen) {
        ASSERT_TRUE(click(panel, "Start", 60s)) << texts(panel);
        welcomeSeen = true;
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
    EXPECT_TRUE(shows(panel, "Complete")) << texts(panel);
    sessionTable(ptslPort, "multi-aaf");
    testing::RoadSessionReader reader(ptslPort);
    std::vector<double> starts;
    for (const auto& clip : reader.clips()) starts.push_back(double(clip.start));
    ASSERT_FALSE(starts.empty());
    // The first reel runs 00:00:34:07; the chained second starts after it.
    EXPECT_GE(*std::max_element(starts.begin(), starts.end()) - *std::min_element(starts.begin(), starts.end()), 34 * 48000);
    expectNothingLeft();
}

} // namespace
} // namespace standin
