/*
 * Builds the panel's widgets from the model's state and redraws them by comparing that state with
 * what was last drawn. A change notice leads to refresh(), which rebuilds the toolbar or the
 * content only when its inputs changed, then updates the workflow sheet, the run dialogs and the
 * overlays. makeScreen() turns the current route into a widget and serves both the panel and the
 * sheet, which receives it as a builder. Clicks call into the model's parts, and what they change
 * comes back through another refresh. Screens refer to the model's services, so they must be
 * destroyed before the model is released.
 */
#include "Kadro2PanelUI/Views/Root/PanelContentView.h"

#include "Kadro2PanelUI/Components/Buttons/KadroCTAButton.h"
#include "Kadro2PanelUI/Components/Buttons/SymbolButton.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/PanelSurface.h"
#include "Kadro2PanelUI/Notifications/NotificationBellButton.h"
#include "Kadro2PanelUI/Notifications/PanelNotifications.h"
#include "Kadro2PanelUI/Platform/ApplicationActivation.h"
#include "Kadro2PanelUI/Platform/FileDropURLs.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Updates/PanelUpdateRequiredView.h"
#include "Kadro2PanelUI/Updates/PanelUpdateStore.h"
#include "Kadro2PanelUI/Updates/PanelUpdateToolbarItem.h"
#include "Kadro2PanelUI/Views/Import/ImportRun.h"
#include "Kadro2PanelUI/Views/Import/ProcessingView.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFArrangeScreen.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFArrangeView.h"
#include "Kadro2PanelUI/Views/Root/PanelAccessibilityGateView.h"
#include "Kadro2PanelUI/Views/Root/PanelCloseGuard.h"
#include "Kadro2PanelUI/Views/Root/PanelConnectionView.h"
#include "Kadro2PanelUI/Views/Root/PanelContentModel.h"
#include "Kadro2PanelUI/Views/Root/PanelRunDialogs.h"
#include "Kadro2PanelUI/Views/Root/PanelStartOverlays.h"
#include "Kadro2PanelUI/Views/Root/PanelWorkspaceSheet.h"
#include "Kadro2PanelUI/Views/SessionData/SessionDataView.h"
#include "Kadro2PanelUI/Views/Settings/SettingsWindowServices.h"
#include "Kadro2PanelUI/Views/Start/StartView.h"
#include "Kadro2PanelUI/Views/Start/StartViewModel.h"

#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QFrame>
#include <QLabel>
#include <QMetaObject>
#include <QMimeData>
#include <QVBoxLayout>

namespace kadro {

namespace {

using Content = PanelContentModel::Content;
using Kind = AppRoute::Kind;

// Also handed to the sheet as a builder, so both windows draw the same line under their toolbar
// rows.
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
        // The exchange empties action_, so a second showing does nothing. The call is queued to
        // let the show event finish before the action changes the route and replaces this page;
        // with `this` as its context, Qt drops the call if the widget is deleted first.
        if (auto action = std::exchange(action_, nullptr))
            QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
    }

private:
    std::function<void()> action_;
};

} // namespace

// What the panel's widgets were last built for: a change rebuilds only what it touches.
struct PanelContentView::Drawn {
    // Empty until the first refresh, so the first comparison differs and builds the content. It is
    // set together with route, which is why refresh() may dereference route once content matches.
    std::optional<Content> content;
    // Goes stale while something other than a screen is shown. That does no harm: going back to a
    // screen changes content, and this rebuilds it with the route of that moment.
    std::optional<AppRoute> route;
    bool extras = false;
};

// Members are initialised in the order the header declares them: the dialogs and the close guard
// take the sheet, so workspace_ must be declared before both, and model_ and parts_ before
// everything that reads them.
PanelContentView::PanelContentView(std::shared_ptr<PanelContentModel> model, Parts parts, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), parts_(std::move(parts)),
      startViewModel_(std::make_unique<StartViewModel>(StartViewModel::navigating(model_->services().navigator))),
      drawn_(std::make_unique<Drawn>()), layout_(new QVBoxLayout(this)),
      workspace_(std::make_unique<PanelWorkspaceSheet>(
          *model_, *this,
          PanelWorkspaceSheet::Builders{[this](QWidget* parent) { return makeToolbarRow(parent); }, &divider,
                                        [this](QWidget* parent) { return makeScreen(parent); }, &pageEntry,
                                        parts_.settingsWindow})),
      runDialogs_(std::make_unique<PanelRunDialogs>(model_->run(), *this, *workspace_->sheet())),
      overlays_(std::make_unique<PanelStartOverlays>(model_->start(), model_->services().access, *this)),
      closeGuard_(std::make_unique<PanelCloseGuard>(*model_, *this, *workspace_->sheet())) {
    setObjectName("kadro.root");
    PanelSurface::mark(*this);
    setAcceptDrops(true);
    // Without the fill Qt would not paint the palette's window colour for a child widget.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, PanelColors::grey(38.0 / 255));
    setPalette(palette);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // Set up after all the parts exist, because refresh() calls into the workspace, the dialogs
    // and the overlays without null checks.
    refresh_ = std::make_unique<QueuedRefresh>(*model_, this, [this] { refresh(); });
    ApplicationActivation::onActivation(this, [this] { model_->start().applicationBecameActive(); });
    // The first draw is direct, so the view has its toolbar and content before it is ever shown.
    refresh();
}

PanelContentView::~PanelContentView() {
    // The guard was built on the sheet that workspace_ owns, so it goes before that sheet.
    closeGuard_.reset();
    // The dialogs observe the flags their parts own: they go first, the sheet with its part.
    runDialogs_.reset();
    // The screens observe the model's services: they go before the model.
    workspace_.reset();
    // Deleted by hand because ~QWidget would delete the children only after the members, and the
    // start screen still refers to startViewModel_ then.
    delete content_;
    refresh_.reset();
    polling_.cancel();
}

QDialog* PanelContentView::workflowSheet() const {
    return workspace_->sheet();
}

QWidget* PanelContentView::workflowScreen() const {
    return workspace_->screen();
}

PageTransitionStack* PanelContentView::workflowPages() const {
    return workspace_->pages();
}

QWidget* PanelContentView::signInOverlay() const {
    return overlays_->signIn();
}

FadeVisibility* PanelContentView::signInFade() const {
    return overlays_->signInFade();
}

// The workflow sheet, a window of its own, comes back with the panel's window.
void PanelContentView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Done at each showing: the constructor may run without a parent, so the host window is not
    // known there.
    closeGuard_->watchWindow();
    polling_ = model_->start().startTrustPolling();
    model_->start().startAccountRefresh();
    workspace_->refresh();
}

// The sheet goes with the panel's window (the host closing or hiding it), and the workflow stays presented.
void PanelContentView::hideEvent(QHideEvent* event) {
    // Every showing starts a new polling task, so the one of the last showing ends here and a
    // hidden panel does not poll.
    polling_.cancel();
    if (workflowSheet()->isVisible()) workflowSheet()->hide();
    QWidget::hideEvent(event);
}

void PanelContentView::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers no drop to a widget that did not accept the drag's entry, so this check keeps
    // unsuitable drags away from dropEvent().
    if (event->mimeData()->hasUrls() && model_->start().acceptsDrop()) event->acceptProposedAction();
}

// Only on the start screen once trusted; the model decides when the drop arrives.
void PanelContentView::dropEvent(QDropEvent* event) {
    if (model_->start().drop(FileDropURLs::urls(*event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PanelContentView::refreshNow() {
    refresh();
}

void PanelContentView::refresh() {
    const bool extras = model_->start().showsToolbarExtras();
    // The extras flag decides which buttons the row holds, so the row is made anew when it flips.
    // The sheet has a row of its own and is told through toolbarChanged().
    if (!toolbar_ || extras != drawn_->extras) {
        delete toolbar_;
        toolbar_ = makeToolbarRow(this);
        layout_->insertWidget(0, toolbar_);
        // True only on the first pass, when the new row is alone in the layout. On a later rebuild
        // the divider and the content are still there, the count is 3, and no second divider is
        // added.
        if (layout_->count() == 1) layout_->addWidget(divider(this));
        drawn_->extras = extras;
        workspace_->toolbarChanged();
    }
    const Content content = model_->content();
    const AppRoute route = model_->route();
    // A route change within the screen content keeps the page stack and lets it animate from the
    // old screen to the new one. A processing screen giving way to the start screen takes this
    // path.
    if (content == Content::screen && drawn_->content == content && drawn_->route != route && panelPages_) {
        panelPages_->showPage(makeScreen(panelPages_), pageEntry(*drawn_->route, route));
        drawn_->route = route;
    } else if (drawn_->content != content || (content == Content::screen && drawn_->route != route)) {
        // Any other difference replaces the whole area. Deleting it destroys a page stack inside
        // it, and panelPages_, being a QPointer, turns null by itself, so the branch above cannot
        // use a dead stack.
        delete content_;
        content_ = makeContent();
        layout_->addWidget(content_, 1);
        drawn_->content = content;
        drawn_->route = route;
    }
    // The sheet is brought up to date first, because the confirmation below is told whether the
    // sheet holds a screen and must learn it from this draw.
    workspace_->refresh();
    runDialogs_->refreshRefusal();
    workspace_->refreshLeave();
    runDialogs_->refreshConfirmation(workspace_->screen() != nullptr);
    overlays_->refresh();
    workspace_->refreshPresented();
}

QWidget* PanelContentView::makeToolbarRow(QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName("kadro.toolbarRow");
    auto* layout = BoxLayouts::row(row, {14, 12, 14, 12}, 10);
    // The leading stretch pushes the buttons to the right edge. Settings is added last and is
    // there with or without the extras.
    layout->addStretch();
    const auto& services = model_->services();
    auto* start = &model_->start();
    if (start->showsToolbarExtras()) {
        if (services.updates)
            layout->addWidget(new PanelUpdateToolbarItem(
                *services.updates, "Kadro Panel",
                [start](const PanelUpdate& update) { start->openDownload(update.downloadURL); }, row));
        if (parts_.notifications)
            layout->addWidget(new NotificationBellButton(
                *parts_.notifications,
                [] {
                    // Measured when the bell asks, not when the row is built. Qt reports no active
                    // window while the application is in the background, and then the fixed size
                    // stands in.
                    const QWidget* key = QApplication::activeWindow();
                    return key ? QSizeF(key->contentsRect().size()) : QSizeF(358, 780);
                },
                [](const QUrl& url) { PanelNotifications::openLink(url); }, true, row));
    }
    auto* settings = new SymbolButton("gearshape", 15, row);
    settings->setObjectName("kadro.settings");
    settings->setToolTip("Settings");
    settings->setAccessibleName("Settings");
    connect(settings, &QAbstractButton::clicked, this, [start] { start->openSettings(); });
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
        // Both the update store and its available update are dereferenced, so the model may report
        // updateRequired only while both exist.
        layout->addWidget(new PanelUpdateRequiredView(
            *services.updates, *services.updates->available(), "Kadro Panel",
            [this](const PanelUpdate& update) { model_->start().openDownload(update.downloadURL); }, area));
        break;
    case Content::connecting:
    // Both states use one view class, yet a move from one to the other still rebuilds it, since
    // refresh() compares the content values.
    case Content::connectionFailed: layout->addWidget(new PanelConnectionView(services.client, area)); break;
    case Content::accessibilityGate:
        if (parts_.permissions)
            layout->addWidget(new PanelAccessibilityGateView(parts_.permissions, {}, area), 0, Qt::AlignCenter);
        else
            layout->addWidget(centredText(gateText, TextStyle::callout, area));
        break;
    case Content::screen:
        panelPages_ = new PageTransitionStack(*services.navigator, area);
        // The stack is new and has no earlier page to move away from, so its first page appears
        // without a transition.
        panelPages_->showPage(makeScreen(panelPages_), PageTransitionStack::Entry::atOnce);
        layout->addWidget(panelPages_);
        break;
    case Content::workingInWorkspace: layout->addWidget(centredText(workingText, TextStyle::callout, area)); break;
    case Content::workspaceReady: {
        // Equal stretches above and below keep the title and the button centred vertically.
        layout->addStretch();
        layout->addWidget(centredText(readyTitle, TextStyle::title2, area, QFont::DemiBold));
        auto* open = new KadroCTAButton(openWorkspaceTitle, KadroCTAStyle{true, false}, area);
        connect(open, &QAbstractButton::clicked, this, [this] { model_->workspace().openWorkspace(); });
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
    // Tested before the start route, so splitter to start is at once, not plain. Analyzing to
    // visualizer is at once too, since both show the same analysis screen, while session data to
    // analyzing slides.
    if (to.kind() == Kind::splitter || from.kind() == Kind::splitter || (visualizing(from) && visualizing(to)))
        return Entry::atOnce;
    return to.kind() == Kind::start ? Entry::plain : Entry::slides;
}

// The screen of the current route (the route table).
QWidget* PanelContentView::makeScreen(QWidget* parent) {
    // The lambdas below capture parts of the model by pointer or reach it through `this`; they
    // stay valid because the destructor removes the screens while model_ is still held.
    auto& model = *model_;
    const auto& services = model.services();
    auto* analysis = &model.analysis();
    auto* run = &model.run();
    const AppRoute route = model.route();
    switch (route.kind()) {
    case Kind::start: return new StartView(*startViewModel_, *services.sessions, *services.recentAAFs, parent);
    case Kind::processing: return new ProcessingView(*services.importRun, [this] { model_->startNew(); }, parent);
    case Kind::sessionData:
        // The action title and canRun() are evaluated now, when the screen is built.
        // confirmImport() makes its own checks at the click, so an outdated value here cannot
        // start a run by itself.
        return new SessionDataView(
            *services.sessionData, [analysis] { analysis->goToVisualizer(); },
            [run] { run->confirmImport(); }, QString::fromStdString(run->sessionDataActionTitle()),
            run->canRun(), parent);
    // The splitter has no screen of its own: its page only reports that it was shown, and the
    // analysis part takes over from there.
    case Kind::splitter: return new ShowAction([analysis] { analysis->splitterShown(); }, parent);
    case Kind::analyzing:
    case Kind::visualizer: return PanelAnalysisScreen::make(model, parts_.timeline, parent);
    case Kind::arrangingMultiAAF: {
        // The screen's state lives as long as its view.
        auto screen = std::make_shared<MultiAAFArrangeScreen>(
            services.arrangement, services.clock, [this] { model_->startNew(); },
            [analysis](const MultiAAFArrangePlan& plan) { analysis->arrangementFinished(plan); });
        auto* view = new MultiAAFArrangeView(*screen, {}, parent);
        // The empty slot matters for its capture: the connection holds the shared pointer until
        // the view's QObject part is destroyed, after the view's own destructor has run. Without
        // it the screen would be freed at the end of this case, under a live view.
        connect(view, &QObject::destroyed, [screen] {});
        return view;
    }
    }
    // A route kind outside the table gets an empty widget, so callers never receive null.
    return new QWidget(parent);
}

} // namespace kadro
