/*
 * Turns engine state, the marker flag and the presence of callbacks into the items of four small
 * buttons, all in refresh(). The constructor, the setters and the queued engine refresh end there,
 * so no other path sets a button's look. Clicks do not light or dim anything themselves: S and M
 * call the engine and follow what it publishes, while the marker click runs the owner's callback
 * and the look waits for setShowsMarkers.
 */
#include "Kadro2PanelUI/Views/Visualizer/TrackListToolbar.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Platform/KeySigns.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerLook.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace kadro {

TrackListToolbar::CornerButton::CornerButton(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(side, side);
    setFocusPolicy(Qt::NoFocus);
    setFont(PanelFont::of(TextStyle::subheadline, QFont::Bold));
}

void TrackListToolbar::CornerButton::setItem(Item item) {
    // refresh() hands over all four items each time; the comparison spares the unchanged buttons a
    // repaint.
    if (item == item_) return;
    item_ = std::move(item);
    setEnabled(item_.isEnabled);
    setToolTip(item_.help);
    setAccessibleName(item_.help);
    update();
}

// An item without a colour, such as the add button's, falls back to white.
QColor TrackListToolbar::CornerButton::tint() const {
    return item_.colorARGB ? PanelColors::kadroARGB(*item_.colorARGB) : QColor(Qt::white);
}

QColor TrackListToolbar::CornerButton::textColour() const {
    return item_.isOn ? tint() : PanelColors::white(0.54);
}

QColor TrackListToolbar::CornerButton::edgeColour() const {
    return item_.isOn ? PanelColors::withOpacity(tint(), 0.6) : PanelColors::white(0.08);
}

void TrackListToolbar::CornerButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Dims letter and edge together, on top of the alpha their colours already carry.
    painter.setOpacity(item_.isEnabled ? 1 : 0.5);
    painter.setPen(textColour());
    painter.drawText(rect(), Qt::AlignCenter, item_.label);
    QPainterPath edge;
    // Half a point of inset keeps the 1-point edge from being cut off at the widget's border.
    edge.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
    painter.setPen(QPen(edgeColour(), 1));
    painter.drawPath(edge);
}

// The engine must not be null, since refresh_ and refresh() dereference it without a check.
TrackListToolbar::TrackListToolbar(std::shared_ptr<norvi::editor::MultiTrackEngine> engine,
                                   std::function<void()> onAddTrack, bool showsMarkers,
                                   std::function<void()> onToggleMarkers, QWidget* parent)
    : QWidget(parent), engine_(std::move(engine)), onAddTrack_(std::move(onAddTrack)),
      onToggleMarkers_(std::move(onToggleMarkers)), showsMarkers_(showsMarkers), add_(new CornerButton(this)),
      solo_(new CornerButton(this)), mute_(new CornerButton(this)), markers_(new CornerButton(this)),
      refresh_(*engine_, this, [this] { refresh(); }) {
    auto* row = BoxLayouts::row(this, {8, 0, 8, 0}, 6);
    row->addWidget(add_);
    // The stretch pushes the other three to the right end, where they take 3 * 28 + 2 * 6 = 96
    // points.
    row->addStretch(1);
    row->addWidget(solo_);
    row->addWidget(mute_);
    row->addWidget(markers_);
    // The add slot keeps its place but is neither drawn nor clickable.
    QSizePolicy keep = add_->sizePolicy();
    // Qt layouts normally give a hidden widget no room; this makes the row keep it.
    keep.setRetainSizeWhenHidden(true);
    add_->setSizePolicy(keep);
    add_->hide();
    connect(add_, &QAbstractButton::clicked, this, [this] {
        if (onAddTrack_) onAddTrack_();
    });
    connect(solo_, &QAbstractButton::clicked, this, [this] { engine_->clearAllSolos(); });
    connect(mute_, &QAbstractButton::clicked, this, [this] { engine_->clearAllMutes(); });
    connect(markers_, &QAbstractButton::clicked, this, [this] {
        if (onToggleMarkers_) onToggleMarkers_();
    });
    refresh();
}

void TrackListToolbar::setShowsMarkers(bool shows) {
    showsMarkers_ = shows;
    refresh();
}

void TrackListToolbar::setOnAddTrack(std::function<void()> onAddTrack) {
    onAddTrack_ = std::move(onAddTrack);
    refresh();
}

void TrackListToolbar::refresh() {
    // A missing callback disables its button. S and M stay enabled even when nothing is soloed or
    // muted; only their lit state changes.
    add_->setItem({"+", QString::fromStdString(KeySigns::native("Add new track (⌘N)")), std::nullopt, false, bool(onAddTrack_)});
    solo_->setItem({"S", QString::fromStdString(KeySigns::native("Clear all solos (⇧⌘S)")), soloColor, engine_->hasAnySolo(), true});
    mute_->setItem({"M", QString::fromStdString(KeySigns::native("Clear all mutes (⇧⌘M)")), muteColor, engine_->hasAnyMute(), true});
    markers_->setItem({"▼", "Toggle markers", markerColor, showsMarkers_, bool(onToggleMarkers_)});
}

void TrackListToolbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), visualizer_look::screenBackground());
    // The hairlines lie inside the strip, on its last row and last column, so they are painted
    // after the background.
    painter.fillRect(QRectF(0, height() - 1, width(), 1), visualizer_look::hairline());
    painter.fillRect(QRectF(width() - 1, 0, 1, height()), visualizer_look::hairline());
}

} // namespace kadro
