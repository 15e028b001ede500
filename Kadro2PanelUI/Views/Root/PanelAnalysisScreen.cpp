/*
 * Builds the screen for the analysis and visualiser routes and animates the analysis layer over
 * it. The visualiser fills the screen through a layout, and when the model's analysis part asks
 * for its dialog, the dialog goes into a layer that covers the same screen and fades in. Leaving
 * works on a pixmap instead of the live layer, so the old screen can be gone while its picture
 * fades over the next one. Buttons and callbacks run on the analysis part through a bare pointer,
 * so the content model has to outlive the screens made here.
 */
#include "Kadro2PanelUI/Views/Root/PanelAnalysisScreen.h"

#include "Kadro2PanelUI/Components/Support/ResizeWatch.h"
#include "Kadro2PanelUI/Components/Support/ScaleFadeEffect.h"
#include "Kadro2PanelUI/Style/AppMotion.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisDialog.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisLayer.h"
#include "Kadro2PanelUI/Views/Root/PanelContentModel.h"
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/ClipPanelHost.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackActionSheets.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerView.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QEvent>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kadro {

namespace {

// Keeps `layer` over the whole of `under`, on top of its other children.
void coverWhole(QWidget& layer, QWidget& under) {
    ResizeWatch::cover(layer, under);
    layer.raise();
}

// A still picture of a widget that has gone, drawn in its place.
class PictureLayer final : public QWidget {
public:
    PictureLayer(QPixmap picture, QWidget* parent) : QWidget(parent), picture_(std::move(picture)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Drawing into rect() stretches the picture to the widget's current size, so it still
        // fills the screen if the window is resized during the fade.
        painter.drawPixmap(rect(), picture_);
    }

private:
    QPixmap picture_;
};

} // namespace

QWidget* PanelAnalysisScreen::make(PanelContentModel& model, const std::optional<Timeline>& timeline,
                                   QWidget* parent) {
    auto* screen = new QWidget(parent);
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeVisualizerView(model, timeline, screen));
    auto* handOffs = &model.analysis();
    // Any other state ends here with the bare visualiser; the dialog, its layer and the entrance
    // exist just while the analysis part asks for them.
    if (!handOffs->showsAnalysisDialog()) return screen;
    auto* dialog = new AnalysisDialog(
        handOffs->analysis(), [handOffs] { handOffs->continueFromAnalysis(); },
        [handOffs] { handOffs->stopAnalysis(); }, model.services().reportRenderer, model.services().clock);
    auto* veil = AnalysisLayer::make(dialog, screen);
    // Covered after the visualiser is in the layout, so the layer is raised above it; the layer
    // itself stays out of the layout and follows the screen's size.
    coverWhole(*veil, *screen);
    enterLayer(*veil);
    return screen;
}

// The analysis layer leaves over the screen that follows it as a picture of itself: it shrinks to 0.98
// about its centre as it fades out on the overlay motion (only fading under Reduce Motion), then goes.
void PanelAnalysisScreen::leaveLayer(const QPixmap& picture, QWidget& screen) {
    auto* layer = new PictureLayer(picture, &screen);
    layer->setObjectName("kadro.analysisLayerLeaving");
    // Clicks pass through the fading picture, so the new screen can be used before the animation
    // ends.
    layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    coverWhole(*layer, screen);
    const double endScale = norvi::editor::ReduceMotion::isOn() ? 1 : layerStartScale;
    auto* effect = new ScaleFadeEffect(endScale, layer);
    // Starts fully shown, as the exit runs the progress backwards: t = 0.25 gives 0.75, and t = 1
    // gives 0.
    effect->setProgress(1);
    layer->setGraphicsEffect(effect);
    auto* exit = new QVariantAnimation(layer);
    exit->setObjectName("kadro.analysisLayerExit");
    // The animation and the effect belong to the layer, and this callback runs from that
    // animation, so the layer goes by deleteLater; deleting it at once would destroy both while
    // they are still in use.
    AppMotion::overlay().drive(*exit, effect, [layer, effect](double t) {
        effect->setProgress(1 - t);
        if (t >= 1) layer->deleteLater();
    });
    // Qt does not show a child added to a parent that is already visible, so the picture needs its
    // own show().
    layer->show();
    exit->start(QAbstractAnimation::DeleteWhenStopped);
}

// The analysis layer comes in on the overlay motion, growing from 0.98 about its centre as it fades in
// (only fading under Reduce Motion); drawn plainly once in.
void PanelAnalysisScreen::enterLayer(QWidget& layer) {
    const double startScale = norvi::editor::ReduceMotion::isOn() ? 1 : layerStartScale;
    auto* effect = new ScaleFadeEffect(startScale, &layer);
    layer.setGraphicsEffect(effect);
    auto* entrance = new QVariantAnimation(&layer);
    entrance->setObjectName("kadro.analysisLayerEntrance");
    // Setting a null effect deletes the current one, which is still in use while this step runs,
    // so the removal is queued for a later turn. With the layer as the call's context, Qt drops
    // the call if the layer has gone by then.
    AppMotion::overlay().drive(*entrance, effect, [&layer, effect](double t) {
        effect->setProgress(t);
        if (t >= 1)
            QMetaObject::invokeMethod(
                &layer, [&layer] { layer.setGraphicsEffect(nullptr); }, Qt::QueuedConnection);
    });
    entrance->start(QAbstractAnimation::DeleteWhenStopped);
}

// The timeline screen over the timeline parts and the held analysis.
QWidget* PanelAnalysisScreen::makeVisualizerView(PanelContentModel& model, const std::optional<Timeline>& parts,
                                                 QWidget* parent) {
    // Without parts an empty widget stands in, so make() still has something to lay out and can
    // still put the dialog over it.
    if (!parts) return new QWidget(parent);
    const Timeline& timeline = *parts;
    auto* handOffs = &model.analysis();
    // Analysis and settings are read once here, so the clip panel and the visualiser are built
    // from the same values.
    const auto analysis = handOffs->analysis();
    const ImportSettings settings = timeline.importSettings();
    VisualizerView::Callbacks callbacks;
    callbacks.onToggleOriginal = [handOffs] { handOffs->toggleOriginal(); };
    callbacks.onShowSource = [handOffs] { handOffs->showSource(); };
    callbacks.trackActions = timeline.trackActions.get();
    // The callback shares ownership of the track actions, so they are still there whenever the
    // sheets are made.
    callbacks.makeTrackSheetsHost = [actions = timeline.trackActions](QWidget& screen, TrackActions&) -> QWidget* {
        return new TrackActionSheets(actions, &screen);
    };
    callbacks.onStopAnalysis = [handOffs] { handOffs->stopAnalysis(); };
    // When going back is not offered, onPrevious stays empty.
    if (handOffs->offersPreviousFromVisualizer())
        callbacks.onPrevious = [handOffs] { handOffs->previousFromVisualizer(); };
    callbacks.onNext = [handOffs] { handOffs->nextFromVisualizer(); };
    ClipPanelHost::Inputs inspector;
    inspector.interaction = timeline.interaction;
    inspector.projectManager = timeline.projectManager.get();
    inspector.adapter = timeline.adapter.get();
    inspector.transport = timeline.transport.get();
    inspector.settings = settings.categorySettings;
    inspector.isFromAAF = analysis && analysis->isFromAAF();
    // The name is set just when the analysis has a path that ends in a file name:
    // "/mixes/reel.aaf" gives "reel.aaf", while a path ending in a separator leaves it unset.
    if (const auto url = analysis ? analysis->aafURL() : std::nullopt; url && url->has_filename())
        inspector.aafName = url->filename().string();
    // Held weakly, so this callback does not keep the track actions alive; a request made after
    // they have gone does nothing.
    inspector.onCreateTrack = [actions = std::weak_ptr(timeline.trackActions)](const EntityID<Clip>& clip,
                                                                                  std::int64_t channels) {
        if (const auto held = actions.lock()) held->requestNewTrack(channels, {clip});
    };
    // The inputs are copied into the callback here, so a field set below this line would not reach
    // the clip panel.
    callbacks.makeClipPanelHost = [inspector](QWidget& area) -> QWidget* { return new ClipPanelHost(inspector, &area); };
    // Several parts are dereferenced here, so a Timeline that is present must have its adapter,
    // project manager, interaction, transport and viewport set.
    return new VisualizerView(
        VisualizerModel::Parts{*timeline.adapter, timeline.engine, *timeline.projectManager,
                               *timeline.interaction, analysis, *timeline.transport,
                               *timeline.viewport},
        model.workspace().keysEnabled(), settings, std::move(callbacks),
        norvi::editor::MultiTrackEngine::Runtime::standard(), model.services().clock, parent);
}

} // namespace kadro
