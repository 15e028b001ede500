#include "Kadro2PanelUI/Views/Root/PanelContentView.h"

#include "Kadro2PanelUI/Components/Buttons/KadroCTAButton.h"
#include "Kadro2PanelUI/Components/Buttons/SymbolButton.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Components/Support/OwnedFade.h"
#include "Kadro2PanelUI/Components/Support/PresentationFlag.h"
#include "Kadro2PanelUI/Components/Support/ScaleFadeEffect.h"
#include "Kadro2PanelUI/Notifications/NotificationBellButton.h"
#include "Kadro2PanelUI/Notifications/PanelNotifications.h"
#include "Kadro2PanelUI/PanelAccess/PanelAccess.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelOnboardingPageSheet.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelSignInView.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelWelcomeOverlay.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelWorkspaceAccountGate.h"
#include "Kadro2PanelUI/Platform/ApplicationActivation.h"
#include "Kadro2PanelUI/Platform/FileDropURLs.h"
#include "Kadro2PanelUI/Style/AppMotion.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Updates/PanelUpdateRequiredView.h"
#include "Kadro2PanelUI/Updates/PanelUpdateStore.h"
#include "Kadro2PanelUI/Updates/PanelUpdateToolbarItem.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisDialog.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisLayer.h"
#include "Kadro2PanelUI/Views/Import/ImportRun.h"
#include "Kadro2PanelUI/Views/Import/ProcessingView.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFArrangeScreen.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFArrangeView.h"
#include "Kadro2PanelUI/Views/Root/PanelAccessibilityGateView.h"
#include "Kadro2PanelUI/Views/Root/PanelConnectionView.h"
#include "Kadro2PanelUI/Views/Root/PanelContentModel.h"
#include "Kadro2PanelUI/Views/Root/PanelLeaveConfirmation.h"
#include "Kadro2PanelUI/Views/Root/PanelRunConfirmation.h"
#include "Kadro2PanelUI/Views/SessionData/SessionDataView.h"
#include "Kadro2PanelUI/Views/Settings/PanelSettingsView.h"
#include "Kadro2PanelUI/Views/Settings/SettingsWindowServices.h"
#include "Kadro2PanelUI/Views/Start/StartView.h"
#include "Kadro2PanelUI/Views/Start/StartViewModel.h"
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/ClipPanelHost.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackActionSheets.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerView.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDragEnterEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMetaObject>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace kadro {

namespace {

using Content = PanelContentModel::Content;
using Kind = AppRoute::Kind;

// The workflow sheet: its reject (Escape) and close ask to leave; only a route change closes it. Like a
// sheet it hangs from the panel's top edge, below the host window's title row and tool bar, centred on
// the panel, no wider than the host window, and follows the host window as it moves or resizes.
class WorkflowSheet final : public QDialog {
public:
    WorkflowSheet(QWidget* parent, std::function<void()> requestLeave)
        : QDialog(parent), requestLeave_(std::move(requestLeave)) {
        setObjectName("kadro.workflowSheet");
        setWindowModality(Qt::WindowModal);
        setFixedSize(PanelContentView::sheetWidth, PanelContentView::sheetHeight);
        // The sheet takes the root view's scheme and tint, as its child windows do not by default.
        setAttribute(Qt::WA_WindowPropagation);
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, PanelColors::grey(38.0 / 255));
        setPalette(palette);
    }
    void reject() override { requestLeave_(); }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        requestLeave_();
    }
    // Placed before the window maps, so it never shows where the dialog default puts it.
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        follow();
        place();
    }
    // A width its pages hold it to is placed again.
    void resizeEvent(QResizeEvent* event) override {
        QDialog::resizeEvent(event);
        if (isVisible()) place();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == followed_ && isVisible() &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            place();
        return QDialog::eventFilter(watched, event);
    }

private:
    // The panel's window, watched from the sheet's first showing (the panel may be placed in one later).
    void follow() {
        QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
        if (host == followed_) return;
        if (followed_) followed_->removeEventFilter(this);
        followed_ = host;
        if (host) host->installEventFilter(this);
    }
    void place() {
        const QWidget* panel = parentWidget();
        if (!panel) return;
        fitWidth(*panel->window());
        // The frame's position, as move() takes it.
        const QPoint top = panel->mapToGlobal(QPoint(0, 0));
        const int frameWidth = frameGeometry().width();
        int x = top.x() + (panel->width() - frameWidth) / 2;
        // Kept on the screen sideways where it fits there.
        if (const QScreen* screen = panel->screen()) {
            const QRect available = screen->availableGeometry();
            if (frameWidth <= available.width())
                x = std::clamp(x, available.left(), available.right() + 1 - frameWidth);
        }
        move(x, top.y());
    }

    // The sheet's frame within the host window's: a window narrower than the sheet's width narrows the
    // sheet with it, as long as it is as wide as the sheet's pages take; a narrower one (a docked panel)
    // has the sheet at its own width over it.
    void fitWidth(const QWidget& host) {
        if (&host == this) return;
        const int sides = frameGeometry().width() - width();
        const int room = host.frameGeometry().width() - sides;
        const int narrowest =
            std::max(PanelContentView::sheetMinimumWidth, layout() ? layout()->minimumSize().width() : 0);
        const int width =
            room < narrowest ? PanelContentView::sheetWidth : std::min(room, PanelContentView::sheetWidth);
        if (width != this->width()) setFixedSize(width, PanelContentView::sheetHeight);
    }

    std::function<void()> requestLeave_;
    QPointer<QWidget> followed_;
};

// Keeps `layer` over the whole of `under`, on top of its other children.
void coverWhole(QWidget& layer, QWidget& under) {
    struct Follow final : QObject {
        QWidget* layer;
        explicit Follow(QWidget* l) : QObject(l), layer(l) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Resize) layer->setGeometry(static_cast<QWidget*>(watched)->rect());
            return false;
        }
    };
    layer.setGeometry(under.rect());
    under.installEventFilter(new Follow(&layer));
    layer.raise();
}

// A still picture of a widget that has gone, drawn in its place.
class PictureLayer final : public QWidget {
public:
    PictureLayer(QPixmap picture, QWidget* parent) : QWidget(parent), picture_(std::move(picture)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawPixmap(rect(), picture_);
    }

private:
    QPixmap picture_;
};

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    return line;
}

QLabel* centredText(const QString& text, TextStyle style, QWidget* parent, QFont::Weight weight = QFont::Normal) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(PanelFont::of(style, weight));
    return label;
}

// A widget that runs `action` once, when first shown (the splitter route's redirect).
class ShowAction final : public QWidget {
public:
    ShowAction(std::function<void()> action, QWidget* parent) : QWidget(parent), action_(std::move(action)) {}

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (auto action = std::exchange(action_, nullptr))
            QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
    }

private:
    std::function<void()> action_;
};

} // namespace

// What the widgets were last built for: a change rebuilds only what it touches.
struct PanelContentView::Drawn {
    std::optional<Content> content;
    std::optional<AppRoute> route;
    bool extras = false;
    bool sheetOpen = false;
    std::optional<AppRoute> sheetRoute;
    std::optional<AppRoute> sheetScreenRoute; // kept across a rebuild of the sheet's row
    bool analysisDialog = false;
    std::optional<RunConfirmation> confirmation;
    std::optional<std::string> refusal;
};

PanelContentView::PanelContentView(std::shared_ptr<PanelContentModel> model, Parts parts, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), parts_(std::move(parts)),
      startViewModel_(std::make_unique<StartViewModel>(StartViewModel::navigating(model_->services().navigator))),
      drawn_(std::make_unique<Drawn>()), layout_(new QVBoxLayout(this)),
      sheet_(new WorkflowSheet(this, [this] { model_->requestLeave(); })), sheetLayout_(new QVBoxLayout(sheet_)),
      refusalFlag_(std::make_unique<PresentationFlag>()), leaveFlag_(std::make_unique<PresentationFlag>()) {
    setObjectName("kadro.root");
    setAcceptDrops(true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, PanelColors::grey(38.0 / 255));
    setPalette(palette);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    sheetLayout_->setContentsMargins(0, 0, 0, 0);
    sheetLayout_->setSpacing(0);
    refresh_ = std::make_unique<QueuedRefresh>(*model_, this, [this] { refresh(); });
    refusalFlag_->observe([this] {
        QMetaObject::invokeMethod(this, [this] { if (!refusalFlag_->isPresented()) model_->clearRefusal(); },
                                  Qt::QueuedConnection);
    });
    leaveFlag_->observe([this] {
        QMetaObject::invokeMethod(this, [this] { model_->setConfirmingLeave(leaveFlag_->isPresented()); },
                                  Qt::QueuedConnection);
    });
    ApplicationActivation::onActivation(this, [this] { model_->applicationBecameActive(); });
    refresh();
}

PanelContentView::~PanelContentView() {
    // The dialogs observe the flags this view owns: they go first.
    delete refusalDialog_.data();
    delete leaveDialog_.data();
    // The screens observe the model's services: they go before the model.
    delete sheet_;
    delete content_;
    refresh_.reset();
    polling_.cancel();
}

// The workflow sheet, a window of its own, comes back with the panel's window.
void PanelContentView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    polling_ = model_->startTrustPolling();
    model_->startAccountRefresh();
    refreshSheet();
}

// The sheet goes with the panel's window (the host closing or hiding it), and the workflow stays presented.
void PanelContentView::hideEvent(QHideEvent* event) {
    polling_.cancel();
    if (sheet_->isVisible()) sheet_->hide();
    QWidget::hideEvent(event);
}

void PanelContentView::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && model_->acceptsDrop()) event->acceptProposedAction();
}

// Only on the start screen once trusted; the model decides when the drop arrives.
void PanelContentView::dropEvent(QDropEvent* event) {
    if (model_->drop(FileDropURLs::urls(*event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PanelContentView::refreshNow() {
    refresh();
}

void PanelContentView::refresh() {
    const bool extras = model_->showsToolbarExtras();
    if (!toolbar_ || extras != drawn_->extras) {
        delete toolbar_;
        toolbar_ = makeToolbarRow(this);
        layout_->insertWidget(0, toolbar_);
        if (layout_->count() == 1) layout_->addWidget(divider(this));
        drawn_->extras = extras;
        drawn_->sheetRoute.reset(); // the sheet's row too
    }
    const Content content = model_->content();
    const AppRoute route = model_->route();
    if (content == Content::screen && drawn_->content == content && drawn_->route != route && panelPages_) {
        panelPages_->showPage(makeScreen(panelPages_), pageEntry(*drawn_->route, route));
        drawn_->route = route;
    } else if (drawn_->content != content || (content == Content::screen && drawn_->route != route)) {
        delete content_;
        content_ = makeContent();
        layout_->addWidget(content_, 1);
        drawn_->content = content;
        drawn_->route = route;
    }
    refreshSheet();
    refreshDialogs();
    refreshOverlays();
    refreshPresented();
}

void PanelContentView::present(QPointer<QDialog>& dialog, bool shown, QWidget* parent,
                               const std::function<QDialog*(QWidget*)>& make) {
    if (shown && !dialog) {
        dialog = make(parent);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->open();
    } else if (!shown && dialog) {
        dialog->hide();
        dialog->deleteLater();
        dialog = nullptr;
    }
}

// The settings and onboarding sheets: over the panel while the workflow sheet is closed, inside it
// while it is open.
void PanelContentView::refreshPresented() {
    auto& model = *model_;
    // The settings view is the dialog itself: a dialog placed in another's layout is a window of its own
    // that never shows, leaving the outer one blank.
    const auto settings = [this](QWidget* parent) -> QDialog* {
        auto* dialog = new PanelSettingsView(parts_.settingsWindow(), [this] { model_->setSettingsPresented(false); },
                                             [this] { model_->replayOnboarding(); }, parent);
        dialog->setFixedSize(PanelSettingsView::windowWidth, PanelSettingsView::windowHeight);
        connect(dialog, &QDialog::rejected, this, [this] { model_->setSettingsPresented(false); });
        return dialog;
    };
    const auto onboarding = [this](QWidget* parent) -> QDialog* {
        auto* sheet = new PanelOnboardingPageSheet(*model_->onboardingPage(), [this] { model_->closeOnboarding(); }, parent);
        connect(sheet, &QDialog::rejected, this, [this] { model_->closeOnboarding(); });
        return sheet;
    };
    present(settingsOutside_, model.showsSettingsOutside() && parts_.settingsWindow, this, settings);
    present(settingsInside_, model.showsSettingsInside() && parts_.settingsWindow, sheet_, settings);
    present(onboardingOutside_, model.showsOnboardingOutside(), this, onboarding);
    present(onboardingInside_, model.showsOnboardingInside(), sheet_, onboarding);
}

QWidget* PanelContentView::makeToolbarRow(QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName("kadro.toolbarRow");
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addStretch();
    const auto& services = model_->services();
    if (model_->showsToolbarExtras()) {
        if (services.updates)
            layout->addWidget(new PanelUpdateToolbarItem(
                *services.updates, "Kadro Panel", [this](const PanelUpdate& update) { model_->openDownload(update.downloadURL); },
                row));
        if (parts_.notifications)
            layout->addWidget(new NotificationBellButton(
                *parts_.notifications,
                [] {
                    const QWidget* key = QApplication::activeWindow();
                    return key ? QSizeF(key->contentsRect().size()) : QSizeF(358, 780);
                },
                [](const QUrl& url) { PanelNotifications::openLink(url); }, true, row));
    }
    auto* settings = new SymbolButton("gearshape", 15, row);
    settings->setObjectName("kadro.settings");
    settings->setToolTip("Settings");
    settings->setAccessibleName("Settings");
    connect(settings, &QAbstractButton::clicked, this, [this] { model_->openSettings(); });
    layout->addWidget(settings);
    return row;
}

QWidget* PanelContentView::makeContent() {
    auto* area = new QWidget(this);
    area->setObjectName("kadro.content");
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto& services = model_->services();
    switch (model_->content()) {
    case Content::updateRequired:
        layout->addWidget(new PanelUpdateRequiredView(
            *services.updates, *services.updates->available(), "Kadro Panel",
            [this](const PanelUpdate& update) { model_->openDownload(update.downloadURL); }, area));
        break;
    case Content::connecting:
    case Content::connectionFailed: layout->addWidget(new PanelConnectionView(services.client, area)); break;
    case Content::accessibilityGate:
        if (parts_.permissions)
            layout->addWidget(new PanelAccessibilityGateView(parts_.permissions, {}, area), 0, Qt::AlignCenter);
        else
            layout->addWidget(centredText(gateText, TextStyle::callout, area));
        break;
    case Content::screen:
        panelPages_ = new PageTransitionStack(*services.navigator, area);
        panelPages_->showPage(makeScreen(panelPages_), PageTransitionStack::Entry::atOnce);
        layout->addWidget(panelPages_);
        break;
    case Content::workingInWorkspace: layout->addWidget(centredText(workingText, TextStyle::callout, area)); break;
    case Content::workspaceReady: {
        layout->addStretch();
        layout->addWidget(centredText(readyTitle, TextStyle::title2, area, QFont::DemiBold));
        auto* open = new KadroCTAButton(openWorkspaceTitle, KadroCTAStyle{true, false}, area);
        connect(open, &QAbstractButton::clicked, this, [this] { model_->openWorkspace(); });
        layout->addSpacing(16);
        layout->addWidget(open, 0, Qt::AlignHCenter);
        layout->addStretch();
        break;
    }
    }
    return area;
}

PageTransitionStack::Entry PanelContentView::pageEntry(const AppRoute& from, const AppRoute& to) {
    using Entry = PageTransitionStack::Entry;
    const auto visualizing = [](const AppRoute& route) {
        return route.kind() == Kind::analyzing || route.kind() == Kind::visualizer;
    };
    if (to.kind() == Kind::splitter || from.kind() == Kind::splitter || (visualizing(from) && visualizing(to)))
        return Entry::atOnce;
    return to.kind() == Kind::start ? Entry::plain : Entry::slides;
}

// The screen of the current route (the route table).
QWidget* PanelContentView::makeScreen(QWidget* parent) {
    auto& model = *model_;
    const auto& services = model.services();
    const AppRoute route = model.route();
    switch (route.kind()) {
    case Kind::start: return new StartView(*startViewModel_, *services.sessions, *services.recentAAFs, parent);
    case Kind::processing: return new ProcessingView(*services.importRun, [this] { model_->startNew(); }, parent);
    case Kind::sessionData:
        return new SessionDataView(
            *services.sessionData, [this] { model_->goToVisualizer(); }, [this] { model_->confirmImport(); },
            QString::fromStdString(model.sessionDataActionTitle()), model.canRun(), parent);
    case Kind::splitter: return new ShowAction([this] { model_->splitterShown(); }, parent);
    case Kind::analyzing:
    case Kind::visualizer: return makeVisualizer(parent);
    case Kind::arrangingMultiAAF: {
        // The screen's state lives as long as its view.
        auto screen = std::make_shared<MultiAAFArrangeScreen>(
            services.arrangement, services.clock, [this] { model_->startNew(); },
            [this](const MultiAAFArrangePlan& plan) { model_->arrangementFinished(plan); });
        auto* view = new MultiAAFArrangeView(*screen, {}, parent);
        connect(view, &QObject::destroyed, [screen] {});
        return view;
    }
    }
    return new QWidget(parent);
}

// The visualiser screen with the analysis dialog over it while the route is the analysis.
QWidget* PanelContentView::makeVisualizer(QWidget* parent) {
    auto* screen = new QWidget(parent);
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeVisualizerView(screen));
    if (!model_->showsAnalysisDialog()) return screen;
    auto* dialog = new AnalysisDialog(
        model_->analysis(), [this] { model_->continueFromAnalysis(); }, [this] { model_->stopAnalysis(); },
        model_->services().reportRenderer, model_->services().clock);
    auto* veil = AnalysisLayer::make(dialog, screen);
    coverWhole(*veil, *screen);
    enterAnalysisLayer(*veil);
    return screen;
}

// The analysis layer leaves over the screen that follows it as a picture of itself: it shrinks to 0.98
// about its centre as it fades out on the overlay motion (only fading under Reduce Motion), then goes.
void PanelContentView::leaveAnalysisLayer(const QPixmap& picture, QWidget& screen) {
    auto* layer = new PictureLayer(picture, &screen);
    layer->setObjectName("kadro.analysisLayerLeaving");
    layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    coverWhole(*layer, screen);
    const double endScale = norvi::editor::ReduceMotion::isOn() ? 1 : analysisLayerStartScale;
    auto* effect = new ScaleFadeEffect(endScale, layer);
    effect->setProgress(1);
    layer->setGraphicsEffect(effect);
    auto* exit = new QVariantAnimation(layer);
    exit->setObjectName("kadro.analysisLayerExit");
    AppMotion::overlay().drive(*exit, effect, [layer, effect](double t) {
        effect->setProgress(1 - t);
        if (t >= 1) layer->deleteLater();
    });
    layer->show();
    exit->start(QAbstractAnimation::DeleteWhenStopped);
}

// The analysis layer comes in on the overlay motion, growing from 0.98 about its centre as it fades in
// (only fading under Reduce Motion); drawn plainly once in.
void PanelContentView::enterAnalysisLayer(QWidget& layer) {
    const double startScale = norvi::editor::ReduceMotion::isOn() ? 1 : analysisLayerStartScale;
    auto* effect = new ScaleFadeEffect(startScale, &layer);
    layer.setGraphicsEffect(effect);
    auto* entrance = new QVariantAnimation(&layer);
    entrance->setObjectName("kadro.analysisLayerEntrance");
    AppMotion::overlay().drive(*entrance, effect, [&layer, effect](double t) {
        effect->setProgress(t);
        if (t >= 1)
            QMetaObject::invokeMethod(
                &layer, [&layer] { layer.setGraphicsEffect(nullptr); }, Qt::QueuedConnection);
    });
    entrance->start(QAbstractAnimation::DeleteWhenStopped);
}

// The timeline screen over the timeline parts and the held analysis.
QWidget* PanelContentView::makeVisualizerView(QWidget* parent) {
    if (!parts_.timeline) return new QWidget(parent);
    const Timeline& timeline = *parts_.timeline;
    auto& model = *model_;
    const auto analysis = model.analysis();
    const ImportSettings settings = timeline.importSettings();
    VisualizerView::Callbacks callbacks;
    callbacks.onToggleOriginal = [this] { model_->toggleOriginal(); };
    callbacks.onShowSource = [this] { model_->showSource(); };
    callbacks.trackActions = timeline.trackActions.get();
    callbacks.makeTrackSheetsHost = [actions = timeline.trackActions](QWidget& screen, TrackActions&) -> QWidget* {
        return new TrackActionSheets(actions, &screen);
    };
    callbacks.onStopAnalysis = [this] { model_->stopAnalysis(); };
    if (model.offersPreviousFromVisualizer()) callbacks.onPrevious = [this] { model_->previousFromVisualizer(); };
    callbacks.onNext = [this] { model_->nextFromVisualizer(); };
    ClipPanelHost::Inputs inspector;
    inspector.interaction = timeline.interaction;
    inspector.projectManager = timeline.projectManager.get();
    inspector.adapter = timeline.adapter.get();
    inspector.transport = timeline.transport.get();
    inspector.settings = settings.categorySettings;
    inspector.isFromAAF = analysis && analysis->isFromAAF();
    if (const auto url = analysis ? analysis->aafURL() : std::nullopt; url && url->has_filename())
        inspector.aafName = url->filename().string();
    inspector.onCreateTrack = [actions = std::weak_ptr(timeline.trackActions)](const EntityID<Clip>& clip,
                                                                                  std::int64_t channels) {
        if (const auto held = actions.lock()) held->requestNewTrack(channels, {clip});
    };
    callbacks.makeClipPanelHost = [inspector](QWidget& area) -> QWidget* { return new ClipPanelHost(inspector, &area); };
    return new VisualizerView(
        VisualizerModel::Parts{*timeline.adapter, timeline.engine, *timeline.projectManager,
                               *timeline.interaction, analysis, *timeline.transport,
                               *timeline.viewport},
        model.keysEnabled(), settings, std::move(callbacks), norvi::editor::MultiTrackEngine::Runtime::standard(),
        model.services().clock, parent);
}

void PanelContentView::refreshSheet() {
    auto& model = *model_;
    const bool open = model.workflowPresented();
    const AppRoute route = model.route();
    const bool dialog = model.showsAnalysisDialog();
    const bool rebuild = open && (!drawn_->sheetOpen || drawn_->sheetRoute != route || drawn_->analysisDialog != dialog);
    if (rebuild) {
        // A change of route in the open sheet slides; opening it or showing the analysis dialog does not.
        const auto& shown = drawn_->sheetScreenRoute;
        const auto entry = drawn_->sheetOpen && shown && *shown != route ? pageEntry(*shown, route)
                                                                         : PageTransitionStack::Entry::atOnce;
        if (!sheetStack_) {
            sheetStack_ = new QWidget(sheet_);
            auto* rows = new QVBoxLayout(sheetStack_);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(0);
            rows->addWidget(divider(sheetStack_));
            sheetPages_ = new PageTransitionStack(*model.services().navigator, sheetStack_);
            rows->addWidget(sheetPages_, 1);
            sheetLayout_->addWidget(sheetStack_);
            // While a run waits for an account, the sign-in card covers the workspace.
            if (model.services().access)
                new PanelWorkspaceAccountGate(*sheetStack_, *model.services().access, [this] { model_->startNew(); });
        }
        delete sheetToolbar_;
        sheetToolbar_ = makeToolbarRow(sheetStack_);
        static_cast<QVBoxLayout*>(sheetStack_->layout())->insertWidget(0, sheetToolbar_);
        // The analysis layer that the new screen no longer has leaves over it.
        auto* veil = sheetScreen_ && drawn_->analysisDialog && !dialog
                               ? sheetScreen_->findChild<QWidget*>("kadro.analysisVeil")
                               : nullptr;
        const QPixmap leavingLayer = veil && veil->isVisible() ? veil->grab() : QPixmap();
        sheetScreen_ = makeScreen(sheetPages_);
        sheetPages_->showPage(sheetScreen_, entry);
        if (!leavingLayer.isNull()) leaveAnalysisLayer(leavingLayer, *sheetScreen_);
        drawn_->sheetScreenRoute = route;
        drawn_->sheetRoute = route;
        drawn_->analysisDialog = dialog;
        delete leaveDialog_.data();
    }
    if (open && !sheet_->isVisible()) sheet_->open();
    if (!open && sheet_->isVisible()) sheet_->hide();
    if (!open) {
        delete sheetStack_;
        sheetStack_ = nullptr;
        sheetPages_ = nullptr;
        sheetToolbar_ = nullptr;
        sheetScreen_ = nullptr;
        drawn_->sheetRoute.reset();
        drawn_->sheetScreenRoute.reset();
    }
    drawn_->sheetOpen = open;
}

void PanelContentView::refreshDialogs() {
    auto& model = *model_;
    // The refusal dialog over the panel.
    const auto refusal = model.refusal();
    if (refusal != drawn_->refusal) {
        delete refusalDialog_.data();
        if (refusal) {
            refusalFlag_->set(true);
            refusalDialog_ = kadroDialog(*this, refusalTitle, *refusalFlag_, QString::fromStdString(*refusal),
                                         {KadroDialogButton{"OK", KadroDialogButton::Role::cancel, true, [] {}}});
        } else {
            refusalFlag_->set(false);
        }
        drawn_->refusal = refusal;
    }
    // The leave confirmation inside the sheet.
    if (model.isConfirmingLeave() && !leaveDialog_ && model.workflowPresented()) {
        const auto items = model.leaveItems();
        leaveFlag_->set(true);
        leaveDialog_ = PanelLeaveConfirmation::present(*sheet_, *leaveFlag_, items.count, items.noun,
                                                       [this] { model_->leave(); });
    } else if (!model.isConfirmingLeave() && leaveDialog_) {
        leaveFlag_->set(false);
        delete leaveDialog_.data();
    }
    // The run confirmation over the session-data screen.
    if (model.runConfirmation() != drawn_->confirmation) {
        delete runCard_.data();
        if (const auto& confirmation = model.runConfirmation(); confirmation && sheetScreen_) {
            runCard_ = PanelRunConfirmation::presentOver(
                *sheet_, *confirmation, [this] { model_->confirmRun(); }, [this] { model_->cancelRun(); });
        }
        drawn_->confirmation = model.runConfirmation();
    }
}

void PanelContentView::refreshOverlays() {
    auto& model = *model_;
    const auto& services = model.services();
    if (model.showsWelcome() && !welcome_) {
        welcome_ = new PanelWelcomeOverlay(*this, [this] { model_->startFromWelcome(); });
        welcome_->show();
    } else if (!model.showsWelcome() && welcome_) {
        welcome_->deleteLater();
        welcome_ = nullptr;
    }
    // The sign-in overlay fades in and out on the overlay motion; gone once faded out.
    if (model.showsSignIn() && services.access && !signIn_) {
        auto* view = new PanelSignInView(*services.access, "Not now", [this] { model_->dismissSignIn(); }, this);
        view->setGeometry(rect());
        signIn_ = view;
        signInFade_ = &OwnedFade::of(*view, AppMotion::overlay());
        view->raise();
        signInFade_->setShown(true, true);
    } else if (!model.showsSignIn() && signIn_) {
        OwnedFade::fadeOutAndDelete(*signIn_, AppMotion::overlay());
        signIn_ = nullptr;
        signInFade_ = nullptr;
    }
}

} // namespace kadro
