#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/ClipPanelHost.h"

#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Core/Services/Project/ProjectEditor.h"
#include "Kadro2PanelUI/Core/Timeline/EngineProjectAdapter.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineInteraction.h"
#include "Kadro2PanelUI/Core/Timeline/TransportController.h"
#include "Kadro2PanelUI/Style/AppMotion.h"
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/ClipMetadataPanel.h"
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/EditClipMetadataSheet.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace kadro {
namespace {

const Track* trackHolding(const Project& project, const EntityID<Clip>& clip) {
    for (const auto& track : project.tracks)
        for (const auto& placed : track.clips)
            if (placed.clipID == clip) return &track;
    return nullptr;
}

bool membersHold(const std::vector<EntityID<Track>>& list, const EntityID<Track>& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

ClipPanelHost::ClipPanelHost(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), motion_(new QVariantAnimation(this)) {
    setFixedWidth(panelWidth);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    AppMotion::structural().drive(*motion_, this, [this](double progress) {
        if (!panel_) return;
        const double shown = isShowing_ ? progress : 1 - progress;
        panel_->move(int(std::lround((1 - shown) * panelWidth)), 0);
    });
    connect(motion_, &QVariantAnimation::finished, this, [this] {
        if (!isShowing_) hide();
    });
    for (ObservableObject* model : std::initializer_list<ObservableObject*>{
             inputs_.interaction.get(), inputs_.projectManager, inputs_.adapter, inputs_.transport})
        refreshes_.push_back(std::make_unique<QueuedRefresh>(*model, this, [this] { refresh(); }));
    refresh();
}

ClipPanelHost::~ClipPanelHost() {
    delete sheetWidget_;
}

std::optional<ClipPanelContent> ClipPanelHost::content() const {
    const auto& inspected = inputs_.interaction->inspectedClipID();
    const auto& project = inputs_.projectManager->displayedProject();
    if (!inspected || !project) return std::nullopt;
    const EntityID<Clip> clip{*inspected};
    bool collapsed = false;
    std::optional<std::string> laneName;
    if (const Track* track = trackHolding(*project, clip))
        if (const auto lane = planLane(track->id)) {
            collapsed = lane->members.size() > 1;
            laneName = lane->name;
        }
    return ClipPanelContent::make(clip, *project, inputs_.settings, inputs_.aafName, collapsed, laneName);
}

std::optional<EngineTimelinePlan::Lane> ClipPanelHost::planLane(const EntityID<Track>& of) const {
    const auto& plan = inputs_.adapter->plan();
    if (!plan) return std::nullopt;
    for (const auto& lane : plan->lanes)
        if (membersHold(lane.members, of)) return lane;
    return std::nullopt;
}

std::vector<MoveClipToTrackSheet::Target> ClipPanelHost::moveTargets(const ClipPanelContent& content) const {
    std::vector<MoveClipToTrackSheet::Target> targets;
    const auto& plan = inputs_.adapter->plan();
    if (!plan) return targets;
    for (const auto& lane : plan->lanes) {
        if (lane.isVideo || membersHold(lane.members, content.trackID)) continue;
        if (!inputs_.projectManager->canMoveClips({content.clipID}, lane.trackID)) continue;
        targets.push_back({lane.trackID, lane.name, lane.category.color});
    }
    return targets;
}

std::string ClipPanelHost::moveEmptyText(const ClipPanelContent& content) const {
    const auto& project = inputs_.projectManager->project();
    const auto& plan = inputs_.adapter->plan();
    if (!project || !plan || inputs_.projectManager->isShowingOriginal()) return MoveClipToTrackSheet::emptyText;
    bool occupied = false;
    for (const auto& lane : plan->lanes) {
        if (lane.isVideo || membersHold(lane.members, content.trackID)) continue;
        const auto refusal = ProjectEditor::moveRefusal({content.clipID}, lane.trackID, *project);
        if (refusal != ProjectEditor::MoveRefusal::overlap) continue;
        occupied = true;
        break;
    }
    if (!occupied) return MoveClipToTrackSheet::emptyText;
    const auto clip = project->clips.find(content.clipID);
    const std::int64_t channels = clip == project->clips.end() ? 1 : clip->second.channelCount;
    const std::string width = channels == 1 ? "mono" : channels == 2 ? "stereo" : std::to_string(channels) + "-channel";
    return "Every other " + width + " track already has a clip where this one plays.";
}

void ClipPanelHost::preview(const ClipPanelContent& content) {
    const auto lane = planLane(content.trackID);
    if (!lane) return;
    const auto engineLane = inputs_.adapter->lane(lane->trackID);
    if (!engineLane) return;
    inputs_.transport->preview(norvi::editor::TimeRange(content.startSeconds, content.endSeconds), *engineLane);
}

void ClipPanelHost::close() {
    inputs_.transport->engine().clearAllSolos();
    inputs_.interaction->closeInspector();
}

void ClipPanelHost::openEditSheet() {
    const auto shown = content();
    if (!shown) return;
    EditSheet edit;
    if (const auto& project = inputs_.projectManager->displayedProject()) {
        const auto clip = project->clips.find(shown->clipID);
        if (clip != project->clips.end()) {
            edit.scene = clip->second.metadataValue("SCENE");
            edit.take = clip->second.metadataValue("TAKE");
        }
    }
    showSheet(edit);
}

void ClipPanelHost::openMoveSheet() {
    if (const auto shown = content()) {
        auto targets = moveTargets(*shown);
        auto empty = targets.empty() ? moveEmptyText(*shown) : std::string(MoveClipToTrackSheet::emptyText);
        showSheet(MoveSheet{std::move(targets), std::move(empty)});
    }
}

ClipMetadataPanel* ClipPanelHost::panel() const {
    return panel_;
}

EditClipMetadataSheet* ClipPanelHost::editSheet() const {
    return dynamic_cast<EditClipMetadataSheet*>(sheetWidget_.data());
}

MoveClipToTrackSheet* ClipPanelHost::moveSheet() const {
    return dynamic_cast<MoveClipToTrackSheet*>(sheetWidget_.data());
}

void ClipPanelHost::showSheet(std::optional<Sheet> sheet) {
    sheet_ = std::move(sheet);
    presentSheet();
}

void ClipPanelHost::presentSheet() {
    if (sheetWidget_) sheetWidget_->deleteLater();
    sheetWidget_ = nullptr;
    const auto shown = content();
    if (!sheet_ || !shown) {
        sheet_.reset();
        return;
    }
    QWidget* sheet = makeSheet(*sheet_, *shown);
    sheet->setParent(window(), sheet->windowFlags());
    sheetWidget_ = sheet;
    sheet->show();
}

QWidget* ClipPanelHost::makeSheet(const Sheet& sheet, const ClipPanelContent& content) {
    const EntityID<Clip> clip = content.clipID;
    auto dismiss = [this] { showSheet(std::nullopt); };
    if (const auto* edit = std::get_if<EditSheet>(&sheet)) {
        return new EditClipMetadataSheet(
            [this, clip](const std::optional<std::string>& scene, const std::optional<std::string>& take) {
                inputs_.projectManager->setSlate(clip, scene, take);
                showSheet(std::nullopt);
            },
            dismiss, edit->scene.value_or(""), edit->take.value_or(""));
    }
    std::function<void()> createNew;
    if (inputs_.onCreateTrack) {
        createNew = [this, clip] {
            showSheet(std::nullopt);
            std::int64_t channels = 2;
            if (const auto& project = inputs_.projectManager->project()) {
                const auto found = project->clips.find(clip);
                if (found != project->clips.end()) channels = found->second.channelCount;
            }
            inputs_.onCreateTrack(clip, channels);
        };
    }
    const auto& move = std::get<MoveSheet>(sheet);
    return new MoveClipToTrackSheet(
        move.targets,
        [this, clip](const EntityID<Track>& target) {
            inputs_.projectManager->moveClips({clip}, target);
            showSheet(std::nullopt);
        },
        dismiss, std::move(createNew), move.emptyText);
}

void ClipPanelHost::refresh() {
    const auto shown = content();
    if (!shown) {
        if (sheet_) showSheet(std::nullopt);
        if (isShowing_) animatePanel(false);
        return;
    }
    ClipMetadataPanel::Inputs inputs{*shown, inputs_.isFromAAF, inputs_.projectManager->isShowingOriginal(),
                                     inputs_.transport->isPlaying()};
    if (!panel_) {
        ClipMetadataPanel::Actions actions{[this] { close(); }, [this] {
                                               if (const auto c = content()) preview(*c);
                                           },
                                           [this] { inputs_.transport->togglePlayback(); },
                                           [this] { openEditSheet(); }, [this] { openMoveSheet(); }};
        panel_ = new ClipMetadataPanel(std::move(inputs), std::move(actions), this);
        panel_->move(panelWidth, 0);
    } else {
        panel_->setInputs(std::move(inputs));
    }
    panel_->resize(panelWidth, height());
    if (!isShowing_) animatePanel(true);
}

void ClipPanelHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (panel_) panel_->resize(panelWidth, height());
}

void ClipPanelHost::animatePanel(bool in) {
    isShowing_ = in;
    motion_->stop();
    if (in) show();
    if (norvi::editor::ReduceMotion::isOn()) {
        if (panel_) panel_->move(0, 0);
        if (!in) hide();
        return;
    }
    motion_->start();
}

} // namespace kadro
