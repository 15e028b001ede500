#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/MoveClipToTrackSheet.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Scrolling/ClearScrollArea.h"
#include "Kadro2PanelUI/Components/Scrolling/CompactScrollers.h"
#include "Kadro2PanelUI/Components/Support/HairlineRule.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/PanelActionButton.h"
#include "Kadro2PanelUI/Views/Visualizer/LabelInk.h"
#include "Kadro2PanelUI/Views/Visualizer/SheetFrame.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kadro {

MoveClipToTrackSheet::MoveClipToTrackSheet(std::vector<Target> targets, std::function<void(const EntityID<Track>&)> onPick,
                                           std::function<void()> onCancel, std::function<void()> onCreateNew,
                                           const std::string& whenEmpty, QWidget* parent)
    : VisualizerSheet(parent, std::move(onCancel)), targets_(std::move(targets)) {
    auto* frame = new SheetFrame(320, PanelColors::grey(55.0 / 255));
    auto* stack = BoxLayouts::column(frame, {20, 20, 20, 20}, 0);
    stack->addWidget(SheetFrame::title("Move to track"));
    stack->addSpacing(12);
    if (targets_.empty()) {
        empty_ = new QLabel(QString::fromStdString(whenEmpty));
        empty_->setFont(PanelFont::of(TextStyle::callout));
        empty_->setContentsMargins(0, 8, 0, 8);
        empty_->setWordWrap(true);
        label_ink::tint(*empty_, label_ink::tertiary());
        stack->addWidget(empty_);
    } else {
        list_ = new QScrollArea;
        list_->setFrameShape(QFrame::NoFrame);
        list_->setWidgetResizable(true);
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ClearScrollArea::apply(*list_);
        auto* buttons = new QWidget;
        auto* column = BoxLayouts::column(buttons, {}, 8);
        for (const auto& target : targets_)
            column->addWidget(new PanelActionButton("", QString::fromStdString(target.name), target.colorARGB,
                                                    [onPick, id = target.id] {
                                                        if (onPick) onPick(id);
                                                    }));
        list_->setWidget(buttons);
        CompactScrollers::apply(*list_);
        list_->setFixedHeight(std::min(360, buttons->sizeHint().height()));
        stack->addWidget(list_);
    }
    if (onCreateNew) {
        stack->addSpacing(10);
        stack->addWidget(new HairlineRule(PanelColors::white(13.0 / 255)));
        stack->addSpacing(10);
        createNew_ = new PanelActionButton("plus", "Create new", std::nullopt, std::move(onCreateNew));
        stack->addWidget(createNew_);
    }
    setBody(frame);
}

std::vector<PanelActionButton*> MoveClipToTrackSheet::targetButtons() const {
    if (!list_) return {};
    std::vector<PanelActionButton*> buttons;
    for (QObject* child : list_->widget()->findChildren<QObject*>())
        if (auto* button = dynamic_cast<PanelActionButton*>(child)) buttons.push_back(button);
    return buttons;
}

} // namespace kadro
