// The root view in a window shaped like the host stand-in's (title row, tool bar, 342 x 765 panel), over
// the real composition root with a scripted trust answer and private folders: connecting, no
// connection, the Accessibility gate, a mandatory update, the welcome, workspace ready, a refused import,
// processing; the workflow sheet with the analysis dialog, with the visualiser over a small project and with
// the leave confirmation, and over a window grown to 1250 points; and the run confirmation's card.
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Render/States/HostFrame.h"

#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "Kadro2PanelUI/Shell/AppContainer.h"
#include "Kadro2PanelUI/Shell/Graph/UndockGrowingView.h"
#include "Kadro2PanelUI/Shell/PanelRootComposition.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Updates/PanelUpdates.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisRateNotice.h"
#include "Kadro2PanelUI/Views/Import/ImportRun.h"
#include "Kadro2PanelUI/Views/Root/PanelContentModel.h"
#include "Kadro2PanelUI/Views/Root/PanelContentView.h"
#include "Kadro2PanelUI/Views/Root/PanelImportRunModel.h"
#include "Kadro2PanelUI/Views/Root/PanelRunConfirmation.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Async/TaskHandle.h"

#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <cstdlib>

namespace kadro {
namespace root_states {

using namespace std::chrono_literals;

enum class Trust { pending, unreachable, denied, granted };

// The daemon's trust answer as the state needs it; a pending one never comes.
asio::awaitable<bool> answer(Trust trust, std::shared_ptr<ManualClock> never) {
    if (trust == Trust::unreachable) throw std::runtime_error("Kadro is not running: the panel socket does not answer");
    if (trust == Trust::pending) co_await never->sleep(24h);
    co_return trust == Trust::granted;
}

// The panel's folders in a scratch place: the render program reads and writes none of the user's.
void usePrivateFolders() {
    static QTemporaryDir folder;
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "TMPDIR"})
        ::setenv(name, folder.path().toUtf8().constData(), 1);
}

struct Scene {
    Kadro2PanelGraph::Composition composition;
    PanelContentView* view = nullptr;
    PanelContentModel& model() const { return view->model(); }
};

// The host's window around the panel; it keeps the scene's objects.
std::unique_ptr<QWidget> hostWindow(Scene scene) {
    auto window = hostFrame(scene.view);
    keepWith(*window, std::make_shared<Kadro2PanelGraph::Composition>(std::move(scene.composition)));
    return window;
}

// A mandatory release, without any network.
class RequiredRelease final : public PanelUpdateFetching {
public:
    asio::awaitable<PanelUpdateResult> latest() override {
        co_return PanelUpdate{"2.5.0", std::nullopt, true, QUrl("https://kadro.app/download")};
    }
};

Scene scene(Trust trust, PanelUpdateStore* updates = nullptr) {
    usePrivateFolders();
    auto never = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    auto client = KadroPanelClient::make([trust, never](bool) { return answer(trust, never); });
    Scene s;
    s.composition = updates ? PanelRootComposition::compose(client, *updates) : PanelRootComposition::compose(client);
    s.view = static_cast<PanelContentView*>(s.composition.rootView);
    s.model().start().retryConnection();
    pumpEvents(100);
    return s;
}

std::unique_ptr<QWidget> panel(Trust trust, const std::function<void(PanelContentModel&)>& drive = {}) {
    auto s = scene(trust);
    if (drive) drive(s.model());
    pumpEvents(100);
    s.view->refreshNow();
    return hostWindow(std::move(s));
}

// A mandatory update takes the content area before the connection and the gate.
std::unique_ptr<QWidget> updateRequired() {
    auto store = std::make_shared<PanelUpdateStore>(std::make_shared<RequiredRelease>(), "2.4.0",
                                                    ContinuousClock::shared());
    spawn(MainExecutor::get(), store->refresh(), "required release");
    pumpEvents(50);
    auto s = scene(Trust::pending, store.get());
    pumpEvents(100);
    s.view->refreshNow();
    auto window = hostWindow(std::move(s));
    keepWith(*window, store);
    return window;
}

// Overlays fade in: drawn once they are in.
void settled(QWidget&) {
    pumpEvents(700);
}

// The workflow sheet as drawn over the panel, from a scene driven onto a workflow route.
// Drawn inside the panel's palette, as the host shows it: the picture is taken before the render
// program gives the state's widget that palette.
std::unique_ptr<QWidget> sheet(const std::function<void(PanelContentModel&)>& drive) {
    auto s = scene(Trust::granted);
    auto* view = s.view;
    auto window = hostWindow(std::move(s));
    window->setPalette(PanelColors::tintedDarkPalette());
    window->show();
    drive(view->model());
    pumpEvents(200);
    view->refreshNow();
    pumpEvents(200);
    auto picture = std::make_unique<QLabel>();
    picture->setPixmap(view->workflowSheet()->grab());
    picture->resize(PanelContentView::sheetWidth, PanelContentView::sheetHeight);
    window->hide();
    keepWith(*picture, std::shared_ptr<QWidget>(std::move(window)));
    return picture;
}

// The panel in a host window grown to its undocked width, the workflow sheet drawn where it hangs over
// it and the window's sides outlined: the sheet stays within them. The panel's palette as in `sheet`.
std::unique_ptr<QWidget> sheetOverGrownWindow(const std::function<void(PanelContentModel&)>& drive) {
    auto s = scene(Trust::granted);
    auto window = std::make_unique<QWidget>();
    auto* rows = new QVBoxLayout(window.get());
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(s.view);
    window->setGeometry(0, 0, UndockGrowingView::grownWidth, 823);
    window->setPalette(PanelColors::tintedDarkPalette());
    window->show();
    drive(s.model());
    pumpEvents(200);
    s.view->refreshNow();
    pumpEvents(200);
    constexpr int margin = 30;
    const QRect frame = window->frameGeometry();
    QPixmap picture(frame.width() + 2 * margin, frame.height() + 2 * margin);
    picture.fill(QColor(90, 90, 96));
    QPainter painter(&picture);
    painter.drawPixmap(margin, margin, window->grab());
    auto* sheet = s.view->workflowSheet();
    painter.drawPixmap(sheet->frameGeometry().topLeft() - frame.topLeft() + QPoint(margin, margin),
                       sheet->grab());
    painter.setPen(QPen(QColor(255, 200, 0), 1));
    painter.drawRect(margin - 1, margin - 1, frame.width() + 1, frame.height() + 1);
    painter.end();
    window->hide();
    auto label = std::make_unique<QLabel>();
    label->setPixmap(picture);
    label->resize(picture.size());
    keepWith(*label, std::shared_ptr<QWidget>(std::move(window)));
    keepWith(*label, std::make_shared<Kadro2PanelGraph::Composition>(std::move(s.composition)));
    return label;
}

// A session open and a finished analysis would need the daemon: the sheet states use the route only.
void analysing(PanelContentModel& model) {
    model.services().navigator->go(AppRoute::analyzing(AnalysisSource::aaf("/Media/Reel 1.aaf")));
}

// Three named lanes, one clip each, as an analysis leaves its project (no audio behind the clips).
void showingLanes(PanelContentModel& model) {
    Project project;
    project.name = "Reel 1";
    project.durationSamples = 48000 * 60;
    int index = 0;
    for (const auto& [name, category] : {std::pair{"DX Boom", ClipCategory::speech}, std::pair{"Music", ClipCategory::music},
                                         std::pair{"FX Doors", ClipCategory::sfx}}) {
        Clip clip;
        clip.id = EntityID<Clip>{Uuid::random()};
        clip.name = std::string(name) + " 01";
        clip.durationSamples = 48000 * 12;
        clip.channelCount = 1;
        project.clips[clip.id] = clip;
        Track track;
        track.id = EntityID<Track>{Uuid::random()};
        track.name = name;
        track.category = category;
        track.channelCount = 1;
        track.clips.push_back(PlacedClip{clip.id, 48000LL * 4 * ++index});
        project.tracks.push_back(track);
    }
    model.services().projectManager->load(project, project, std::nullopt);
    model.services().navigator->go(AppRoute::visualizer());
    pumpEvents(800);
}

RenderStateGroup group{
    {"root-connecting", [] { return panel(Trust::pending); }},
    {"root-no-connection", [] { return panel(Trust::unreachable); }},
    // The daemon answers that it has no Accessibility permission: the gate takes the workspace.
    {"root-gate", [] { return panel(Trust::denied); }},
    {"root-update-required", updateRequired},
    // A first start: the welcome over the start screen once trust is reported.
    {"root-welcome", [] { return panel(Trust::granted); }, settled},
    {"root-workspace-ready",
     [] {
         return panel(Trust::granted, [](PanelContentModel& model) {
             model.services().navigator->go(AppRoute::sessionData());
             pumpEvents(50);
             model.workspace().setWorkflowPresented(false);
         });
     }},
    // Refused with no session open, over the workspace placeholder.
    {"root-refusal",
     [] {
         return panel(Trust::granted, [](PanelContentModel& model) {
             model.services().navigator->go(AppRoute::sessionData());
             pumpEvents(50);
             model.workspace().setWorkflowPresented(false);
             model.run().confirmImport();
         });
     },
     settled},
    {"root-processing",
     [] {
         return panel(Trust::granted, [](PanelContentModel& model) {
             model.services().navigator->go(AppRoute::processing());
         });
     }},
    {"root-sheet-analysis", [] { return sheet(analysing); }},
    {"root-sheet-visualizer", [] { return sheet(showingLanes); }},
    // The panel's window grown to 1250 points: the analysis sheet fits within its sides.
    {"root-sheet-analysis-grown-window", [] { return sheetOverGrownWindow(analysing); }},
    {"root-run-confirmation",
     [] {
         // Over a sheet-sized area as the root view places it, with a line that wraps.
         auto holder = std::make_unique<QWidget>();
         holder->resize(340, 420);
         RunConfirmation confirmation{"Import into Pro Tools?", "Import 12 Tracks",
                                      "Into Mix.ptx.\nTemplate tracks from Dialog Stems.\nThe check found 2 "
                                      "critical issues: review them before importing."};
         PanelRunConfirmation::presentOver(
             *holder, confirmation, [] {}, [] {});
         return holder;
     }},
    // An AAF at 29.97 whose first clip lands a few samples before a 24 fps session's start: the
    // confirmation repeats the analysis's warning and offers no import.
    {"root-run-confirmation-before-start",
     [] {
         auto holder = std::make_unique<QWidget>();
         holder->resize(340, 520);
         morvane::AAFSessionPayload aaf;
         aaf.info.timelineFPS = 30000.0 / 1001;
         aaf.info.sampleRate = 48000;
         aaf.info.timecodeStart = "00:59:56:12";
         aaf.metadata.tier1.emplace();
         aaf.metadata.tier1->firstClip = aaf.info.timecodeStart;
         aaf.tracks.emplace_back().clips.emplace_back();
         const auto before = AnalysisRateNotice::beforeStart(
             aaf, OpenSessionClock{FrameRate::orDefault(24, false), "01:00:00:00"}, SessionData{});
         RunConfirmation confirmation{"Import into Pro Tools?", "Import 5 Tracks",
                                      "Into Mix.ptx.\nTemplate tracks from Dialog Stems.\n" +
                                          before.value_or("") + "\n" + PanelImportRunModel::beforeStartLine};
         confirmation.canConfirm = false;
         PanelRunConfirmation::presentOver(
             *holder, confirmation, [] {}, [] {});
         return holder;
     }},
    {"root-sheet-leave",
     [] {
         return sheet([](PanelContentModel& model) {
             model.services().navigator->go(AppRoute::visualizer());
             pumpEvents(50);
             model.workspace().requestLeave();
         });
     }},
};

} // namespace root_states
} // namespace kadro
