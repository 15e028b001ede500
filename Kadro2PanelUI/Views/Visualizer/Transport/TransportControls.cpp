/*
 * Presents the state of the transport and the timeline tools as two groups of buttons and sends
 * clicks back to them. State flows one way: toolItems() and transportItems() compute what to show,
 * and refresh() hands it to the buttons. Clicks change only the controller or the interaction, and
 * the two queued refreshes bring the result back to the row. A button's position is its identity,
 * so the item arrays, the button vectors and the cases in clicked() must keep the same order.
 */
#include "Kadro2PanelUI/Views/Visualizer/Transport/TransportControls.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Platform/KeySigns.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Visualizer/Transport/VisualizerPanelSurface.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerLook.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kadro {

namespace {

// Paints the panel surface behind its buttons.
class Pill final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        VisualizerPanelSurface::paint(painter, QRectF(rect()), *this);
    }
};

} // namespace

TransportControls::TransportControls(TransportController& transport, TimelineInteraction& interaction,
                                     bool hasProject, QWidget* parent)
    : QWidget(parent), transport_(transport), interaction_(interaction), hasProject_(hasProject),
      failure_(new QLabel(this)), transportRefresh_(transport, this, [this] { refresh(); }),
      toolRefresh_(interaction, this, [this] { refresh(); }) {
    using Tool = TimelineInteraction::Tool;
    // The order must match toolItems(), since refresh() pairs buttons and items by index.
    for (const Tool tool : {Tool::selector, Tool::grabber}) {
        auto* button = new TransportButton(TransportButton::Kind::tool);
        connect(button, &QAbstractButton::clicked, this, [this, tool] { interaction_.setTool(tool); });
        tools_.push_back(button);
    }
    for (int i = 0; i < transportCount; ++i) {
        auto* button = new TransportButton(TransportButton::Kind::transport);
        // Captures i by value, because the loop variable is gone when the click arrives.
        connect(button, &QAbstractButton::clicked, this, [this, i] { clicked(i); });
        buttons_.push_back(button);
    }
    auto* row = BoxLayouts::row(this, {}, 10);
    row->addWidget(pill(tools_));
    row->addWidget(pill(buttons_));
    failure_->setFont(PanelFont::of(TextStyle::caption));
    failure_->setWordWrap(true);
    failure_->setMaximumWidth(260);
    PanelColors::setTextColour(*failure_, visualizer_look::alertText());
    row->addWidget(failure_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Comes last because refresh() indexes both button vectors, which must be full by then.
    refresh();
}

QWidget* TransportControls::pill(const std::vector<TransportButton*>& buttons) {
    auto* pill = new Pill(this);
    auto* row = BoxLayouts::row(pill, {8, 4, 8, 4}, 2);
    for (auto* button : buttons) {
        // The buttons were created without a parent; from here on the pill owns and deletes them.
        button->setParent(pill);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    pills_.push_back(pill);
    return pill;
}

std::array<TransportButton::Item, TransportControls::toolCount> TransportControls::toolItems() const {
    // One flag lights both buttons in opposition, so exactly one is on; a tool other than the
    // selector shows as the grabber.
    const bool selector = interaction_.tool() == TimelineInteraction::Tool::selector;
    return {{{"cursorarrow", "Selector tool (E)", true, selector}, {"hand.raised", "Grabber tool (E)", true, !selector}}};
}

std::array<TransportButton::Item, TransportControls::transportCount> TransportControls::transportItems() const {
    const bool playing = transport_.isPlaying();
    // The two flags in each entry are isEnabled and isOn. When not playing, a playback failure
    // replaces the play button's hint, and so also its accessible name. Only the play entry
    // depends on hasProject_; refresh() disables the others without a project.
    return {{
        {"backward.end.fill", "Stop and return to start (⏎)", true, false},
        {"backward.frame.fill", QString::fromStdString(KeySigns::native("Previous clip / start of current clip (⇧←)")), transport_.canGoToPreviousClip(), false},
        {"gobackward.10", "-10 seconds", true, false},
        {playing ? "pause.fill" : "play.fill",
         playing ? "Pause (␣)"
                 : QString::fromStdString(transport_.playbackFailure().value_or("Play (\u2423)")),
         hasProject_, false},
        {"goforward.10", "+10 seconds", true, false},
        {"forward.frame.fill", QString::fromStdString(KeySigns::native("Next clip (⇧→)")), transport_.canGoToNextClip(), false},
        {"repeat", "Looper (L)", true, transport_.isLooping()},
    }};
}

void TransportControls::clicked(int index) {
    // The case numbers are positions in transportItems(): inserting a button there means
    // renumbering here and changing transportCount. The skips start from the engine's current
    // time, so at 32 s case 2 seeks to 22 and case 4 to 42.
    switch (index) {
    case 0: transport_.returnToStart(); break;
    case 1: transport_.previousClip(true); break;
    case 2: transport_.seek(transport_.engine().currentTime() - 10); break;
    case 3: transport_.togglePlayback(); break;
    case 4: transport_.seek(transport_.engine().currentTime() + 10); break;
    case 5: transport_.nextClip(true); break;
    case 6: transport_.toggleLoop(); break;
    default: break;
    }
}

void TransportControls::setHasProject(bool hasProject) {
    if (hasProject == hasProject_) return;
    hasProject_ = hasProject;
    refresh();
}

void TransportControls::refresh() {
    const auto tools = toolItems();
    const auto items = transportItems();
    for (std::size_t i = 0; i < tools.size(); ++i) tools_[i]->setItem(tools[i]);
    for (std::size_t i = 0; i < items.size(); ++i) buttons_[i]->setItem(items[i]);
    // Without a project the row is disabled: the items keep their looks, no button reacts.
    for (auto* button : tools_) button->setEnabled(hasProject_);
    // Has to follow setItem(), which enables a button from its item alone whenever that item
    // changes. For example, "repeat" is enabled in its item, but without a project the button must
    // still end up disabled. Its symbol is not dimmed, because symbolColour() looks at the item
    // and not at the widget.
    for (std::size_t i = 0; i < items.size(); ++i) buttons_[i]->setEnabled(hasProject_ && items[i].isEnabled);
    const auto failure = transport_.playbackFailure();
    failure_->setText(QString::fromStdString(failure.value_or("")));
    // A hidden label takes no room in the layout, so the row narrows again once the failure is
    // gone.
    failure_->setVisible(failure.has_value());
}

} // namespace kadro
