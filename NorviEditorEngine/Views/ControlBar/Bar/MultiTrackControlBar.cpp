/*
 * Builds the control bar's widgets inside a scroll area without scroll bars and keeps them in step
 * with the model. An engine change or a new visible width leads to `refresh`, which rebuilds the
 * row only when its `Structure` differs from the one last built and then writes the current
 * descriptions into the widgets. User input goes the other way, through callbacks into the model.
 * The role and segment maps and the single widget pointers refer to children of the current row,
 * so a rebuild resets them together.
 */
#include "NorviEditorEngine/Views/ControlBar/Bar/MultiTrackControlBar.h"

#include "NorviEditorEngine/Views/ControlBar/Bar/BarButton.h"
#include "NorviEditorEngine/Views/ControlBar/Bar/BarMenuButton.h"
#include "NorviEditorEngine/Views/ControlBar/Bar/BarSegmentBox.h"
#include "NorviEditorEngine/Views/ControlBar/Bar/BarSpinner.h"
#include "NorviEditorEngine/Views/ControlBar/EditorControlFrames.h"
#include "NorviEditorEngine/Views/ControlBar/LCD/LogicTimecodeLCD.h"
#include "NorviEditorEngine/Views/ControlBar/PanelSurface.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"
#include "NorviEditorEngine/Views/Ink/EditorInk.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>

namespace norvi::editor {

namespace {

ControlBarModel::Inputs withAccessory(ControlBarModel::Inputs inputs, bool hasAccessory) {
    // Overwrites whatever the embedder set, so the flag agrees with the accessory pointer handed
    // to the constructor.
    inputs.hasAccessory = hasAccessory;
    return inputs;
}

QHBoxLayout* hRow(QWidget* owner, int spacing, QMargins margins = {}) {
    auto* out = new QHBoxLayout(owner);
    // Spacing and margins are set explicitly, replacing the defaults that the style would supply.
    out->setSpacing(spacing);
    out->setContentsMargins(margins);
    return out;
}

} // namespace

MultiTrackControlBar::MultiTrackControlBar(MultiTrackEngine& engine, ControlBarModel::Inputs inputs,
                                           QWidget* accessory, QWidget* parent,
                                           const TimecodeDisplayEnvironment& environment)
    : QWidget(parent), model_(engine, withAccessory(std::move(inputs), accessory != nullptr)),
      environment_(environment), scroll_(new QScrollArea(this)), accessory_(accessory),
      refresh_(engine, this, [this] { refresh(); }) {
    auto* outer = hRow(this, 0);
    outer->addWidget(scroll_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the scroll area stretch the row to the viewport, while the row's minimum width still
    // makes a longer row scroll.
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    // The viewport is watched because its width is the visible width; the row inside it can be
    // wider.
    scroll_->viewport()->installEventFilter(this);
    // Parks the accessory under the bar until a rebuild places it in its segment.
    if (accessory) accessory->setParent(this);
    // Nothing has been built yet, so this first call creates the row.
    refresh();
}

MultiTrackControlBar::~MultiTrackControlBar() = default;

// Width

bool MultiTrackControlBar::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed; returning the base result lets the viewport handle its resize as
    // usual.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) noteWidth(scroll_->viewport()->width());
    return QWidget::eventFilter(watched, event);
}

void MultiTrackControlBar::noteWidth(double width) {
    if (!model_.noteBarWidth(width)) return;
    // Refreshing comes first because crossing the breakpoint of 760 adds or removes the tempo
    // caption and changes the grid menus between 88 and 62, which alters the size hint read by
    // `stretchRow`.
    refresh();
    stretchRow();
}

// The row is at least as wide as the bar, so its spacers take what is left; a wider row scrolls.
void MultiTrackControlBar::stretchRow() {
    if (!row_) return;
    // With a bar of 1200 and a row needing 900 the minimum is 1200; with a bar of 600 it stays 900
    // and the row scrolls. Before a width is measured, the bar counts as 0 and the row's own need
    // decides.
    row_->setMinimumWidth(std::max(int(model_.barWidth()), row_->layout()->sizeHint().width()));
}

// Structure

MultiTrackControlBar::Structure MultiTrackControlBar::structure() const {
    // Lists the conditions that decide which widgets exist. A new condition in one of the build
    // methods must be added here too, or the row would not be rebuilt when it changes.
    return {model_.leadingSegments(), model_.trailingSegments(), model_.deleteClipButton().has_value(),
            model_.isDetectingTempo(), model_.showsTempoCaption()};
}

void MultiTrackControlBar::refresh() {
    // Changes that leave the structure alone take the cheap path and keep the existing widgets,
    // along with the tempo field's focus and an open menu.
    if (!built_ || *built_ != structure()) rebuild();
    applyControls();
}

void MultiTrackControlBar::rebuild() {
    // Must come before the row is deleted: the accessory may sit inside a segment, and Qt deletes
    // children with their parent.
    if (accessory_) accessory_->setParent(this); // kept across rebuilds
    delete row_;
    // The maps and pointers name widgets that have just been deleted. Resetting them also matters
    // for segments that do not return, since `applyControls` takes a null pointer to mean absent.
    segments_.clear();
    buttons_.clear();
    menus_.clear();
    signatureMenu_ = nullptr;
    tempoField_ = nullptr;
    tempoCaption_ = nullptr;
    spinner_ = nullptr;
    zoomSlider_ = trackHeightSlider_ = nullptr;
    lcd_ = nullptr;

    row_ = new QWidget;
    auto* row = hRow(row_, 10, {12, 9, 12, 9});
    auto* leading = new QWidget(row_);
    auto* leadingRow = hRow(leading, 10);
    for (const BarSegment segment : model_.leadingSegments())
        leadingRow->addWidget(build(segment));
    row->addWidget(leading, 0, Qt::AlignVCenter);
    row->addSpacing(10);
    // This stretch and its twin after the centre group have equal weight, so spare width is shared
    // evenly on both sides of transport and LCD.
    row->addStretch(1);
    for (const BarSegment segment : ControlBarModel::centreSegments())
        row->addWidget(build(segment), 0, Qt::AlignVCenter);
    row->addSpacing(10);
    row->addStretch(1);
    trailing_ = new QWidget(row_);
    auto* trailingRow = hRow(trailing_, 10);
    for (const BarSegment segment : model_.trailingSegments())
        trailingRow->addWidget(build(segment), 0, Qt::AlignVCenter);
    reportEditorControlFrame(*trailing_, EditorControlFrameName::trailing);
    row->addWidget(trailing_, 0, Qt::AlignVCenter);
    scroll_->setWidget(row_);
    // Pins the area to the row's height, since vertical scroll bars are off and the row is meant
    // to scroll sideways only.
    scroll_->setFixedHeight(row_->sizeHint().height());
    stretchRow();
    // Recorded once the row stands, so the next refresh compares against what was built.
    built_ = structure();
    ++rebuilds_;
}

QWidget* MultiTrackControlBar::build(BarSegment segment) {
    if (segment == BarSegment::lcd) {
        // The LCD stands on its own panel, not on a segment surface.
        lcd_ = new LogicTimecodeLCD(model_.engine(), model_.inputs().timecodeFormat, nullptr, environment_);
        reportEditorControlFrame(*lcd_, EditorControlFrameName::lcd);
        segments_[segment] = lcd_;
        return lcd_;
    }
    // Created without a parent; the row layout that the caller adds it to takes it over, which is
    // how deleting the row frees it.
    auto* box = new BarSegmentBox;
    segments_[segment] = box;
    switch (segment) {
    case BarSegment::markers: buildMarkers(*box); break;
    case BarSegment::transport: buildTransport(*box); break;
    case BarSegment::lcd: break;
    case BarSegment::snap: addButton(*box, "snap", [this] { model_.setSnap(!model_.snapSwitch().isOn); }); break;
    case BarSegment::tempo: buildTempo(*box); break;
    case BarSegment::gridResolution:
        menus_[segment] = box->add(new BarMenuButton([this](std::size_t i) { model_.chooseDivision(i); }, box));
        break;
    case BarSegment::secondsGrid:
        menus_[segment] = box->add(new BarMenuButton([this](std::size_t i) { model_.chooseSpacing(i); }, box));
        break;
    case BarSegment::zoom: buildZoom(*box); break;
    case BarSegment::accessory: buildAccessory(*box); break;
    }
    // Segments with an empty frame name, such as markers, snap and zoom, report no frame of their
    // own.
    const std::string frame = ControlBarModel::frameName(segment);
    if (!frame.empty()) reportEditorControlFrame(*box, frame);
    return box;
}

BarButton* MultiTrackControlBar::addButton(BarSegmentBox& box, const std::string& role, std::function<void()> action) {
    auto* button = box.add(new BarButton(&box));
    // The action is moved into the connection, which ends when the button is deleted in a rebuild.
    QObject::connect(button, &BarButton::clicked, this, [action = std::move(action)] { action(); });
    // `applyControls` finds the button again by this role, so the strings used in the build
    // methods and there must match.
    buttons_[role] = button;
    return button;
}

void MultiTrackControlBar::buildMarkers(BarSegmentBox& box) {
    addButton(box, "addMarker", [this] { model_.addMarker(); });
    addButton(box, "previousMarker", [this] { model_.previousMarker(); });
    addButton(box, "nextMarker", [this] { model_.nextMarker(); });
    addButton(box, "deleteMarker", [this] { model_.deleteNearestMarker(); });
}

void MultiTrackControlBar::buildTransport(BarSegmentBox& box) {
    addButton(box, "stop", [this] { model_.stop(); });
    addButton(box, "back", [this] { model_.back(); });
    addButton(box, "playPause", [this] { model_.playPause(); });
    addButton(box, "forward", [this] { model_.forward(); });
    addButton(box, "loop", [this] { model_.setLooping(!model_.engine().isLooping()); });
}

void MultiTrackControlBar::buildTempo(BarSegmentBox& box) {
    auto* field = new QWidget(&box);
    auto* fieldRow = hRow(field, 4);
    tempoField_ = new QLineEdit(field);
    tempoField_->setFixedWidth(34);
    tempoField_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tempoField_->setFrame(false);
    QFont face = tempoField_->font();
    face.setPixelSize(12);
    face.setWeight(QFont::DemiBold);
    tempoField_->setFont(face);
    tempoField_->setToolTip("Tempo");
    tempoField_->setAccessibleName("Tempo");
    QPalette clear = tempoField_->palette();
    // A transparent base lets the segment's painted surface show through the field.
    clear.setColor(QPalette::Base, Qt::transparent);
    tempoField_->setPalette(clear);
    // Fires on Return and when the field loses focus. Text that does not parse is replaced by the
    // engine's tempo, so "abc" does not remain in the field.
    QObject::connect(tempoField_, &QLineEdit::editingFinished, this, [this] {
        if (!model_.commitTempo(tempoField_->text().toStdString()))
            tempoField_->setText(QString::fromStdString(model_.tempoText()));
    });
    fieldRow->addWidget(tempoField_);
    if (model_.showsTempoCaption()) {
        tempoCaption_ = new QLabel("BPM", field);
        QFont small = tempoCaption_->font();
        small.setPixelSize(11); // the second caption size
        tempoCaption_->setFont(small);
        tempoCaption_->setForegroundRole(QPalette::PlaceholderText);
        fieldRow->addWidget(tempoCaption_);
    }
    field->setFixedHeight(24);
    box.add(field);
    signatureMenu_ = box.add(new BarMenuButton([this](std::size_t i) { model_.chooseSignature(i); }, &box));
    // Spinner and button take turns in the same place. Detection is part of the `Structure`, so
    // its start and end each cause a rebuild that swaps them.
    if (model_.isDetectingTempo())
        spinner_ = box.add(new BarSpinner(&box));
    else
        addButton(box, "detectTempo", [this] { model_.detectTempo(); });
}

void MultiTrackControlBar::buildZoom(BarSegmentBox& box) {
    const auto icon = [&](const QString& symbol) {
        auto* label = new QLabel(&box);
        label->setFixedSize(14, 24);
        label->setProperty("symbol", symbol);
        // Painted at 28 by 28 pixels and given a pixel ratio of 2 only after painting, so the icon
        // shows at 14 by 14 with twice the detail. Setting the ratio earlier would change the
        // painter's coordinates.
        QPixmap pixmap(QSize(28, 28));
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        EditorIcons::paint(painter, symbol, QRectF(0, 0, 28, 28), tinted(palette().color(QPalette::WindowText), 0.55));
        painter.end();
        pixmap.setDevicePixelRatio(2);
        label->setPixmap(pixmap);
        return box.add(label);
    };
    const auto slider = [&](double width, const char* help, std::function<void(double)> write) {
        auto* out = box.add(new QSlider(Qt::Horizontal, &box));
        // QSlider works in integers, so the fraction 0 to 1 is carried as 0 to 1000; over a range
        // of 10 to 1000 one step is 0.99.
        out->setRange(0, 1000);
        out->setFixedWidth(int(width));
        out->setToolTip(help);
        out->setAccessibleName(help);
        QObject::connect(out, &QSlider::valueChanged, this, [write = std::move(write)](int value) { write(value / 1000.0); });
        return out;
    };
    box.row().setSpacing(8);
    icon("arrow.left.and.right");
    zoomSlider_ = slider(ControlBarModel::zoomSliderWidth, "Zoom", [this](double f) { model_.setZoomFraction(f); });
    icon("arrow.up.and.down");
    trackHeightSlider_ =
        slider(ControlBarModel::trackHeightSliderWidth, "Track Height", [this](double f) { model_.setTrackHeightFraction(f); });
}

void MultiTrackControlBar::buildAccessory(BarSegmentBox& box) {
    if (model_.deleteClipButton()) addButton(box, "deleteClip", [this] { model_.deleteClip(); });
    // The accessory is tested again because the embedder may have deleted it since construction;
    // the segment then stands without it.
    if (accessory_) box.add(accessory_.data());
}

// Controls

void MultiTrackControlBar::applyControls() {
    // These roles are paired by position with the lists from `markerButtons` and
    // `transportControls`; order and length must stay equal, as the loops run to the length of the
    // model's list.
    static const char* const markerRoles[] = {"addMarker", "previousMarker", "nextMarker", "deleteMarker"};
    static const char* const transportRoles[] = {"stop", "back", "playPause", "forward", "loop"};
    const auto apply = [this](const std::string& role, const BarControl& control) {
        // Roles without a button are passed over: the markers when they are disabled, and
        // "detectTempo" while the spinner stands in its place.
        if (BarButton* target = button(role)) target->apply(control);
    };
    const auto markers = model_.markerButtons();
    for (std::size_t i = 0; i < markers.size(); ++i)
        apply(markerRoles[i], markers[i]);
    const auto transport = model_.transportControls();
    for (std::size_t i = 0; i < transport.size(); ++i)
        apply(transportRoles[i], transport[i]);
    apply("snap", model_.snapSwitch());
    apply("detectTempo", model_.tempoDetectButton());
    if (const auto trash = model_.deleteClipButton()) apply("deleteClip", *trash);
    if (spinner_) {
        spinner_->setToolTip(QString::fromStdString(model_.tempoDetectHelp()));
        spinner_->setAccessibleName("Detecting Tempo");
    }
    if (auto* grid = menu(BarSegment::gridResolution)) grid->apply(model_.gridResolutionMenu());
    if (auto* grid = menu(BarSegment::secondsGrid)) grid->apply(model_.secondsGridMenu());
    if (signatureMenu_) signatureMenu_->apply(model_.timeSignatureMenu());
    if (tempoField_) {
        // While the field has focus its text is left alone, so a refresh during playback does not
        // overwrite what the user is typing.
        if (!tempoField_->hasFocus()) tempoField_->setText(QString::fromStdString(model_.tempoText()));
        tempoField_->setAccessibleDescription(QString::fromStdString(model_.tempoAccessibilityValue()));
    }
    const ControlBarModel::Inputs& inputs = model_.inputs();
    if (zoomSlider_) {
        // Without the blocker, `setValue` would emit `valueChanged` and write the rounded position
        // back. A zoom of 100 in 10 to 1000 becomes position 91, which would return as 100.09.
        const QSignalBlocker quiet(zoomSlider_);
        zoomSlider_->setValue(int(std::lround(ControlBarModel::sliderFraction(inputs.zoomRange, inputs.pointsPerSecond.get()) * 1000)));
    }
    if (trackHeightSlider_) {
        // Blocked for the same reason, so showing the track height does not alter it.
        const QSignalBlocker quiet(trackHeightSlider_);
        trackHeightSlider_->setValue(
            int(std::lround(ControlBarModel::sliderFraction(inputs.verticalZoomRange, inputs.verticalZoom.get()) * 1000)));
    }
    if (lcd_) lcd_->refresh();
}

QWidget* MultiTrackControlBar::segment(BarSegment segment) const {
    // Null means the segment is not in the current row. As with the two lookups below, a returned
    // pointer holds only until the next rebuild.
    const auto found = segments_.find(segment);
    return found == segments_.end() ? nullptr : found->second;
}

BarButton* MultiTrackControlBar::button(const std::string& role) const {
    const auto found = buttons_.find(role);
    return found == buttons_.end() ? nullptr : found->second;
}

BarMenuButton* MultiTrackControlBar::menu(BarSegment segment) const {
    const auto found = menus_.find(segment);
    return found == menus_.end() ? nullptr : found->second;
}

void MultiTrackControlBar::paintEvent(QPaintEvent*) {
    // The bar's material as a flat fill of the editor surface.
    QPainter painter(this);
    // Light or dark is asked at each paint, so the fill follows a theme change at the next
    // repaint.
    painter.fillRect(rect(), EditorInk::surface(EditorInk::isDark(*this)));
}

} // namespace norvi::editor
