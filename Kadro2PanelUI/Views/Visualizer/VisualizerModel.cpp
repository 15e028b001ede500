#include "Kadro2PanelUI/Views/Visualizer/VisualizerModel.h"

#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include "Kadro2PanelUI/Core/Services/Project/ClipMetadataRule.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineFit.h"
#include "Kadro2PanelUI/Views/Analysis/SessionAnalysis.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerShortcut.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"
#include "KadroShared/Core/Utils/TimecodeText.h"

#include <QString>

#include <algorithm>
#include <asio/post.hpp>
#include <cmath>
#include <unordered_map>

namespace kadro {

namespace {

std::int64_t rateOf(const std::optional<Project>& project) {
    return project ? project->sampleRate : VisualizerModel::fallbackSampleRate;
}

std::optional<std::string> nameOf(const std::optional<Project>& project) {
    if (!project) return std::nullopt;
    return project->name;
}

} // namespace

VisualizerModel::VisualizerModel(Parts parts, bool keysEnabled, ImportSettings settings)
    : parts_(std::move(parts)), keysEnabled_(keysEnabled), settings_(std::move(settings)),
      main_(MainExecutor::get()), self_(std::make_shared<VisualizerModel*>(this)) {
    seenProjectName_ = nameOf(parts_.projectManager.project());
    const std::weak_ptr<VisualizerModel*> weak = self_;
    laneCountToken_ = parts_.adapter.laneCount.subscribe([this](const std::int64_t& count) {
        if (count == parts_.adapter.laneCount() || !areaSize_) return;
        fitLanes(*areaSize_, false, true, count);
    });
    // The plan is stored after it is sent: prune on the next turn, against the lanes it led to.
    planToken_ = parts_.adapter.plan.subscribe([this, weak](const std::optional<EngineTimelinePlan>&) {
        asio::post(main_, [weak] {
            if (const auto self = weak.lock()) (*self)->parts_.interaction.prune();
        });
    });
    projectToken_ = parts_.projectManager.observe([this, weak] {
        asio::post(main_, [weak] {
            if (const auto self = weak.lock()) (*self)->checkProjectName();
        });
    });
}

VisualizerModel::~VisualizerModel() {
    parts_.adapter.laneCount.unsubscribe(laneCountToken_);
    parts_.adapter.plan.unsubscribe(planToken_);
    parts_.projectManager.stopObserving(projectToken_);
}

void VisualizerModel::setState(const std::function<void()>& change) {
    objectWillChange();
    change();
}

void VisualizerModel::setSettings(ImportSettings settings) {
    setState([&] { settings_ = std::move(settings); });
}

void VisualizerModel::setPointsPerSecond(double value) {
    if (value == pointsPerSecond_) return;
    setState([&] { pointsPerSecond_ = value; });
}

void VisualizerModel::setVerticalZoom(double value) {
    if (value == verticalZoom_) return;
    setState([&] { verticalZoom_ = value; });
}

void VisualizerModel::setTrackPanelWidth(double width) {
    if (width == trackPanelWidth_) return;
    setState([&] { trackPanelWidth_ = width; });
}

void VisualizerModel::adoptControlFrames(const norvi::editor::EditorControlFramesKey::Value& frames) {
    using Name = norvi::editor::EditorControlFrameName;
    if (const auto volume = frames.find(Name::trackHeaderVolume); volume != frames.end()) {
        if (faderRowFrame_ == volume->second) return;
        setState([&] { faderRowFrame_ = volume->second; });
    } else if (frames.count(Name::trackHeaderMuteSolo) && faderRowFrame_) {
        setState([&] { faderRowFrame_.reset(); });
    }
}

void VisualizerModel::areaAppeared(QSizeF size) {
    areaSize_ = size;
    fit(size, false, false);
}

void VisualizerModel::areaResized(QSizeF size) {
    if (areaSize_ == size) return;
    areaSize_ = size;
    fit(size, true, false);
}

void VisualizerModel::checkProjectName() {
    const auto name = nameOf(parts_.projectManager.project());
    if (seenProjectName_ == name) return;
    seenProjectName_ = name;
    if (areaSize_) fit(*areaSize_, false, false);
}

void VisualizerModel::fit(QSizeF size, bool isResize, bool laneCountChanged) {
    fitLanes(size, isResize, laneCountChanged, parts_.adapter.laneCount());
}

void VisualizerModel::fitLanes(QSizeF size, bool isResize, bool laneCountChanged, std::int64_t laneCount) {
    const auto& project = parts_.projectManager.project();
    if (!project) return;
    if (fittedProjectName_ != project->name) {
        const double rate = project->sampleRate < 2 ? 1.0 : double(project->sampleRate);
        const double seconds = double(project->durationSamples) / rate;
        const double fitted = TimelineFit::pointsPerSecond(seconds, size.width(), project->sampleRate);
        setState([&] {
            fittedProjectName_ = project->name;
            pointsPerSecond_ = fitted;
        });
    }
    const bool userChanged = fittedVerticalZoom_ && std::abs(verticalZoom_ - *fittedVerticalZoom_) > fitTolerance;
    if (fittedVerticalZoom_ && isResize && userChanged && !laneCountChanged) return;
    const double zoom = TimelineFit::verticalZoom(laneCount, size.height() - rulerHeight);
    setState([&] {
        verticalZoom_ = zoom;
        fittedVerticalZoom_ = zoom;
    });
}

VisualizerModel::ZoomRange VisualizerModel::zoomRange(std::int64_t sampleRate) {
    const double rate = sampleRate < 2 ? 1.0 : double(sampleRate);
    return {rate * 0.00001, rate * 0.05};
}

void VisualizerModel::zoom(double factor) {
    const ZoomRange range = timelineZoomRange();
    const double next = std::min(range.upper, std::max(range.lower, factor * pointsPerSecond_));
    if (next == pointsPerSecond_) return;
    const auto offset = parts_.viewport.mouseOffset();
    const auto time = offset ? parts_.viewport.time(*offset) : std::nullopt;
    setPointsPerSecond(next);
    if (!offset || !time || parts_.engine->isPlaying()) return;
    parts_.viewport.pointsPerSecond = next;
    parts_.viewport.keep(*time, *offset);
}

bool VisualizerModel::handle(const VisualizerKey& key) {
    if (!keysEnabled_ || !hasProject()) return false;
    const auto action = VisualizerShortcut::action(key);
    if (!action) return false;
    perform(*action);
    return true;
}

void VisualizerModel::perform(const VisualizerAction& action) {
    using Kind = VisualizerAction::Kind;
    auto& engine = *parts_.engine;
    auto& transport = parts_.transport;
    switch (action.kind) {
    case Kind::nudge: transport.seek(engine.currentTime() + action.seconds); break;
    case Kind::selectTrack: transport.selectAdjacentLane(action.offset); break;
    case Kind::toggleLoop: transport.toggleLoop(); break;
    case Kind::toggleMoveMode:
        parts_.interaction.setTool(parts_.interaction.tool() == TimelineInteraction::Tool::selector
                                       ? TimelineInteraction::Tool::grabber
                                       : TimelineInteraction::Tool::selector);
        break;
    case Kind::toggleSolo:
        if (const auto lane = engine.selectedTrackID()) engine.toggleSolo(*lane);
        break;
    case Kind::toggleMute:
        if (const auto lane = engine.selectedTrackID()) engine.toggleMute(*lane);
        break;
    case Kind::zoomIn: zoom(zoomFactor); break;
    case Kind::zoomOut: zoom(1.0 / zoomFactor); break;
    case Kind::lanesShorter: setVerticalZoom(std::max(verticalZoomRange.lower, verticalZoom_ - laneStep)); break;
    case Kind::lanesTaller: setVerticalZoom(std::min(verticalZoomRange.upper, verticalZoom_ + laneStep)); break;
    case Kind::playPause: transport.togglePlayback(); break;
    case Kind::returnToStart: transport.returnToStart(); break;
    case Kind::nextClip: transport.nextClip(false); break;
    case Kind::previousClip: transport.previousClip(false); break;
    }
}

std::vector<std::optional<std::string>> VisualizerModel::laneSourceNames() const {
    const auto& displayed = parts_.projectManager.displayedProject();
    if (!displayed) return {};
    std::unordered_map<EntityID<Track>, std::optional<std::string>> sources;
    for (const auto& track : displayed->tracks) sources.emplace(track.id, track.sourceAAFName);
    std::vector<std::optional<std::string>> names;
    for (const auto& lane : parts_.engine->tracks()) {
        std::optional<std::string> name;
        if (const auto track = parts_.adapter.trackID(lane.id))
            if (const auto found = sources.find(*track); found != sources.end()) name = found->second;
        names.push_back(std::move(name));
    }
    return names;
}

std::unordered_set<Uuid> VisualizerModel::incompleteClipIDs() const {
    const auto& displayed = parts_.projectManager.displayedProject();
    if (!settings_.highlightsIncompleteMetadata || !parts_.analysis || !parts_.analysis->isFromAAF() || !displayed)
        return {};
    std::unordered_set<Uuid> ids;
    for (const auto& id : ClipMetadataRule::incompleteClipIDs(*displayed)) ids.insert(id.rawValue);
    return ids;
}

std::string VisualizerModel::sourceLabel(const std::string& name) {
    const QString text = QString::fromStdString(name);
    const auto points = text.toUcs4();
    if (points.size() < 15) return name;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.data()), 14).toStdString() + "...";
}

std::string VisualizerModel::sourceTitle() const {
    const auto& displayed = parts_.projectManager.displayedProject();
    return "Source: " + sourceLabel(displayed ? displayed->name : std::string());
}

std::string VisualizerModel::startTimecode() const {
    const auto& displayed = parts_.projectManager.displayedProject();
    if (!displayed) return fallbackStartTimecode;
    // A drop-frame start ("01:00:00;00") keeps its ";", so the readout and the markers count drop-frame.
    const auto label = TimecodeText::read(displayed->startTimecode);
    return label ? label->formatted() : displayed->startTimecode;
}

double VisualizerModel::frameRate() const {
    const auto& displayed = parts_.projectManager.displayedProject();
    return displayed ? displayed->frameRate : fallbackFrameRate;
}

std::int64_t VisualizerModel::displayedSampleRate() const {
    return rateOf(parts_.projectManager.displayedProject());
}

VisualizerModel::ZoomRange VisualizerModel::displayedZoomRange() const {
    return zoomRange(displayedSampleRate());
}

VisualizerModel::ZoomRange VisualizerModel::timelineZoomRange() const {
    return zoomRange(rateOf(parts_.projectManager.project()));
}

bool VisualizerModel::allowsClipLaneMove() const {
    return parts_.interaction.tool() == TimelineInteraction::Tool::grabber &&
           !parts_.projectManager.isShowingOriginal();
}

std::pair<int, int> VisualizerModel::step() const {
    if (parts_.analysis && parts_.analysis->isMultiAAF()) return {2, 3};
    return {1, 2};
}

bool VisualizerModel::isNextEnabled(const SessionAnalysis* analysis, bool hasProject) {
    if (!hasProject) return false;
    return !analysis || analysis->phase().kind == AnalysisPhase::Kind::finished;
}

} // namespace kadro
