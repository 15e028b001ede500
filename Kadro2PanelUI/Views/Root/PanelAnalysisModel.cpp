#include "Kadro2PanelUI/Views/Root/PanelAnalysisModel.h"

#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFArrangeModel.h"

#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

namespace {

using Kind = AppRoute::Kind;

} // namespace

PanelAnalysisModel::PanelAnalysisModel(const PanelContentServices& services, std::function<void()> startNew,
                                       std::function<void()> analysisChanged)
    : services_(services), startNew_(std::move(startNew)), analysisChanged_(std::move(analysisChanged)) {}

PanelAnalysisModel::~PanelAnalysisModel() {
    if (analysis_) analysis_->stopObserving(analysisToken_);
}

void PanelAnalysisModel::ensureAnalysis(const AnalysisSource& source) {
    if (analysis_ && analysis_->source() == source) return;
    if (analysis_) analysis_->cancel();
    services_.clearAudioCache();
    services_.haltTransport();
    SessionAnalysis::Services made = services_.analysis;
    made.projectManager = services_.projectManager;
    made.settings = services_.importSettings;
    if (!made.clock) made.clock = services_.clock;
    made.swapDelay = std::chrono::seconds(1);
    made.stopPlayback = services_.haltTransport;
    made.onAAFClassified = [recents = std::weak_ptr<RecentAAFsManaging>(services_.recentAAFs)](
                               const std::filesystem::path& url, std::int64_t trackCount) {
        if (auto store = recents.lock()) store->record(url, trackCount);
    };
    holdAnalysis(std::make_shared<SessionAnalysis>(source, std::move(made)));
    analysis_->start();
}

void PanelAnalysisModel::drop() {
    if (!analysis_) return;
    analysis_->cancel();
    holdAnalysis(nullptr);
}

void PanelAnalysisModel::holdAnalysis(std::shared_ptr<SessionAnalysis> analysis) {
    objectWillChange();
    if (analysis_) analysis_->stopObserving(analysisToken_);
    analysis_ = std::move(analysis);
    job_.reset();
    // The analysis's audio is looked at again once it changes (a turn later, after the change).
    if (analysis_) analysisToken_ = analysis_->observe([this] {
        objectWillChange();
        analysisChanged_();
    });
}

bool PanelAnalysisModel::holdsProToolsAnalysis() const {
    return analysis_ && analysis_->source().isProToolsSession();
}

bool PanelAnalysisModel::holdsMultiAAFAnalysis() const {
    return analysis_ && std::holds_alternative<MultiAAFArrangePlan>(analysis_->source().value);
}

bool PanelAnalysisModel::settingsAreFromAAF() const {
    std::optional<bool> fromAAF;
    if (analysis_) fromAAF = analysis_->isFromAAF();
    return services_.navigator->route().settingsAreFromAAF(fromAAF);
}

bool PanelAnalysisModel::showsAnalysisDialog() const {
    return services_.navigator->route().kind() == Kind::analyzing && analysis_;
}

void PanelAnalysisModel::continueFromAnalysis() {
    if (analysis_ && analysis_->isFailed()) {
        startNew_();
        return;
    }
    services_.navigator->go(AppRoute::visualizer());
}

void PanelAnalysisModel::stopAnalysis() {
    Log::general().info("[Analysis] Stopped by the user");
    startNew_();
}

void PanelAnalysisModel::arrangementFinished(const MultiAAFArrangePlan& spec) {
    services_.navigator->go(AppRoute::analyzing(AnalysisSource::multiAAF(spec)));
}

void PanelAnalysisModel::goToVisualizer() {
    services_.navigator->go(AppRoute::visualizer());
}

void PanelAnalysisModel::splitterShown() {
    services_.navigator->go(AppRoute::sessionData());
}

void PanelAnalysisModel::toggleOriginal() {
    auto& projects = *services_.projectManager;
    if (!projects.canShowOriginal()) return;
    projects.setShowingOriginal(!projects.isShowingOriginal());
    services_.clearTimelineSelection();
}

void PanelAnalysisModel::showSource() {
    if (analysis_) services_.navigator->go(AppRoute::analyzing(analysis_->source()));
}

bool PanelAnalysisModel::offersPreviousFromVisualizer() const {
    return holdsMultiAAFAnalysis();
}

void PanelAnalysisModel::previousFromVisualizer() {
    if (!offersPreviousFromVisualizer()) return;
    services_.haltTransport();
    services_.navigator->go(AppRoute::arrangingMultiAAF({}));
}

void PanelAnalysisModel::nextFromVisualizer() {
    services_.projectManager->setShowingOriginal(false);
    if (services_.sessionData) {
        const auto mode =
            holdsProToolsAnalysis() ? SessionDataViewModel::Mode::zedizove : SessionDataViewModel::Mode::importAAF;
        services_.sessionData->enterFromVisualizer(mode, holdsMultiAAFAnalysis());
    }
    services_.navigator->go(AppRoute::sessionData());
}

} // namespace kadro
