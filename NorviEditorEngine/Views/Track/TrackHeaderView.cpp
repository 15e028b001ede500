/*
 * Builds the widgets of a lane header and connects them to a `TrackHeader`, which makes the
 * decisions. Host data enters through `setInputs`, which informs the header, replaces its inputs
 * and copies the result into the child widgets. User input arrives as signals, drags and filtered
 * events, goes to the header, and is followed by a refresh of what changed. The `syncing_` flag
 * separates slider changes made by code from those made by the user.
 */
#include "NorviEditorEngine/Views/Track/TrackHeaderView.h"

#include "NorviEditorEngine/Views/Components/MuteSoloPicker.h"
#include "NorviEditorEngine/Views/Components/ShapedLabel.h"
#include "NorviEditorEngine/Views/ControlBar/EditorControlFrames.h"
#include "NorviEditorEngine/Views/Ink/DestructiveMenuStyle.h"
#include "NorviEditorEngine/Views/Ink/EditorInk.h"
#include "NorviEditorEngine/Views/Track/ChannelCountBadge.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QVBoxLayout>

namespace norvi::editor {

namespace {

// QSlider works in whole numbers, so the position 0 ... 1 is carried in steps of 0.001.
constexpr int sliderSteps = 1000;

QLabel* headerLabel(double pointSize, QFont::Weight weight, QWidget* parent) {
    auto* label = new ShapedLabel(parent);
    QFont font = label->font();
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

// Builds the menu recursively. The section title is tested before the empty title, so a track
// without a name still gets a section rather than a plain separator.
void fillMenu(QMenu& menu, const std::vector<TrackHeader::MenuItem>& items) {
    for (const auto& item : items) {
        if (item.isSectionTitle) {
            menu.addSection(QString::fromStdString(item.title));
        } else if (item.title.empty()) {
            menu.addSeparator();
        } else if (!item.submenu.empty()) {
            fillMenu(*menu.addMenu(QString::fromStdString(item.title)), item.submenu);
        } else {
            QAction* action = menu.addAction(QString::fromStdString(item.title));
            action->setEnabled(item.isEnabled);
            // Only checked items are checkable, so the others show no empty box. It has to come
            // before `setChecked`, which has no effect on an action that is not checkable.
            action->setCheckable(item.isChecked);
            action->setChecked(item.isChecked);
            if (item.isDestructive) DestructiveMenuStyle::markDestructive(*action);
            // The action is copied into the connection, because the item list is a temporary that
            // is gone before the menu is used. An empty function would throw when called, hence
            // the test.
            QObject::connect(action, &QAction::triggered, &menu, [run = item.action] {
                if (run) run();
            });
        }
    }
}

} // namespace

TrackHeaderView::TrackHeaderView(QWidget* parent) : LeftDragTracking(parent) {
    // The fields do not exist yet. Both callbacks read the pointers when called, which must be
    // after `build`.
    header_.dropFaderFocus = [this] { faderField_->clearFocus(); };
    header_.dropNameFocus = [this] { nameField_->clearFocus(); };
    build();
}

bool TrackHeaderView::isDark() const {
    return EditorInk::isDark(*this);
}

// Runs once, from the constructor. The stretches at the top and bottom of the column share the
// spare height and so keep the content in the middle.
void TrackHeaderView::build() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(11, 0, 8, 0); // the strip and a default gap before the content
    column_ = new QVBoxLayout;
    column_->setContentsMargins(0, 0, 0, 0);
    row->addLayout(column_, 1);
    column_->addStretch(1); // the content centred vertically

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    nameLabel_ = headerLabel(11, QFont::DemiBold, this);
    nameLabel_->setMinimumWidth(0);
    nameField_ = new QLineEdit(this);
    nameField_->setFrame(false);
    nameField_->setPlaceholderText("Track name");
    nameField_->setFont(nameLabel_->font());
    nameField_->hide();
    // The filter sees Return, Escape and focus changes before the field handles them.
    nameField_->installEventFilter(this);
    // `textEdited` reports the user's edits and not `setText`, so filling the field from code
    // leaves the draft alone.
    QObject::connect(nameField_, &QLineEdit::textEdited, this,
                     [this](const QString& text) { header_.editName(text.toStdString()); });
    names->addWidget(nameLabel_);
    names->addWidget(nameField_);
    categoryLine_ = new QWidget(this);
    auto* category = new QHBoxLayout(categoryLine_);
    category->setContentsMargins(0, 0, 0, 0);
    category->setSpacing(4);
    categoryLabel_ = headerLabel(9.5, QFont::Normal, categoryLine_);
    badge_ = new ChannelCountBadge(categoryLine_);
    category->addWidget(categoryLabel_);
    category->addWidget(badge_);
    category->addStretch(1);
    names->addWidget(categoryLine_);
    top->addLayout(names, 1);
    picker_ = new MuteSoloPicker(22, 20, 6, this);
    top->addWidget(picker_);
    column_->addLayout(top);

    faderRow_ = new QWidget(this);
    auto* fader = new QHBoxLayout(faderRow_);
    fader->setContentsMargins(0, 0, 0, 0);
    fader->setSpacing(4);
    slider_ = new QSlider(Qt::Horizontal, faderRow_);
    slider_->setRange(0, sliderSteps);
    // Pressing the slider therefore leaves the focus in the dB field, and `sliderDragBegan` has to
    // take it away.
    slider_->setFocusPolicy(Qt::NoFocus);
    faderField_ = new QLineEdit(faderRow_);
    faderField_->setFrame(false);
    faderField_->setFixedWidth(34);
    faderField_->setAlignment(Qt::AlignRight);
    QFont digits = faderField_->font();
    digits.setPointSizeF(8.5);
    digits.setStyleHint(QFont::Monospace);
    faderField_->setFont(digits);
    faderField_->installEventFilter(this);
    dbLabel_ = headerLabel(8.5, QFont::Normal, faderRow_);
    dbLabel_->setText("dB");
    dbLabel_->setToolTip("Double-click to reset this fader to 0 dB");
    dbLabel_->installEventFilter(this);
    fader->addWidget(slider_, 1);
    fader->addWidget(faderField_);
    fader->addWidget(dbLabel_);
    column_->addWidget(faderRow_);
    column_->addStretch(1);
    for (QLineEdit* field : {nameField_, faderField_}) { // plain fields, over the header's own fill
        QPalette plain = field->palette();
        plain.setColor(QPalette::Base, Qt::transparent);
        field->setPalette(plain);
    }

    // The focus is read at the press, when a dB field being edited still has it.
    QObject::connect(slider_, &QSlider::sliderPressed, this,
                     [this] { header_.sliderDragBegan(faderField_->hasFocus()); });
    // `setValue` in `refreshFader` raises this signal too. Without the flag, showing a level would
    // send it back to the engine rounded to a step: a position of 0.7004 would return as 0.7.
    QObject::connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        if (!syncing_) header_.sliderMoved(float(value) / sliderSteps);
    });
    // As this signal ignores `setText`, only real typing marks the draft as typed. A draft shown
    // from a level is never committed on focus loss.
    QObject::connect(faderField_, &QLineEdit::textEdited, this,
                     [this](const QString& text) { header_.typeFaderDraft(text.toStdString()); });
}

// The order matters. The header first compares the new selection and level with the old inputs,
// and a pending rename is committed to the old track. Only then are the inputs replaced and shown.
void TrackHeaderView::setInputs(TrackHeader::Inputs inputs) {
    header_.selectionWillChange(inputs.isSelected);
    header_.faderLevelWillChange(inputs.faderDB, faderField_->hasFocus());
    // `faderLevelWillChange` writes a draft only when the level differs. A first level equal to
    // the default of 0 would leave the field blank, so it is filled below, once the new inputs are
    // in place.
    const bool firstLevel = header_.faderDraft().empty();
    header_.in = std::move(inputs);
    if (firstLevel) header_.faderFieldShown();
    // Set anew each time, because the view may be given another track or engine. The callbacks
    // hold a weak pointer and an id, so they do not keep the engine alive.
    picker_->onMute = [weak = header_.in.engine, id = header_.in.track.id] {
        if (const auto engine = weak.lock()) engine->toggleMute(id);
    };
    picker_->onSolo = [weak = header_.in.engine, id = header_.in.track.id] {
        if (const auto engine = weak.lock()) engine->toggleSolo(id);
    };
    refresh();
}

// Copies the header's state into the child widgets and changes none of it, so it can follow any
// change.
void TrackHeaderView::refresh() {
    const TrackHeader::Inputs& in = header_.in;
    const auto metrics = TrackHeader::Metrics::of(in.rowHeight);
    column_->setSpacing(int(metrics.spacing));
    const bool editing = header_.isEditingName();
    nameLabel_->setVisible(!editing);
    nameLabel_->setText(nameLabel_->fontMetrics().elidedText(
        QString::fromStdString(in.track.name), Qt::ElideRight, std::max(0, nameLabel_->width())));
    // The label may hold a shortened name, so the full one goes into the tooltip.
    nameLabel_->setToolTip(QString::fromStdString(in.track.name));
    // The draft is written only as the field opens. Doing so on later refreshes would disturb the
    // cursor during typing. The field is shown before it asks for the focus, which a hidden widget
    // cannot take.
    if (editing && !nameField_->isVisible()) {
        nameField_->setText(QString::fromStdString(header_.draftName()));
        nameField_->show();
        nameField_->setFocus();
    } else if (!editing) {
        nameField_->hide();
    }
    categoryLine_->setVisible(metrics.showsCategory);
    categoryLabel_->setText(QString::fromStdString(in.track.category.name));
    QPalette text = categoryLabel_->palette();
    text.setColor(QPalette::WindowText, colorFromHex(header_.ink(isDark(), EditorInk::ContrastTarget::tintedText)));
    categoryLabel_->setPalette(text);
    // With no known channel count the badge is hidden. A count of 1 is shown as not stereo, 2 or
    // more as stereo.
    badge_->setVisible(in.channelCount.has_value());
    if (in.channelCount) badge_->setStereo(*in.channelCount > 1);
    picker_->setSelection(header_.pickerSelection());
    reportEditorControlFrame(*picker_,
                             in.reportsControlFrames ? EditorControlFrameName::trackHeaderMuteSolo : "");
    reportEditorControlFrame(*slider_,
                             in.reportsControlFrames ? EditorControlFrameName::trackHeaderVolume : "");
    faderRow_->setVisible(metrics.showsFader);
    refreshFader();
    setToolTip(QString::fromStdString(header_.reorderHelp()));
    update();
}

void TrackHeaderView::refreshFader() {
    // Marks the change as coming from code, so the `valueChanged` handler does not pass it to the
    // engine. It must be cleared right after, or real drags would be ignored.
    syncing_ = true;
    // Rounds to the nearest step: a position of 0.7506 gives 750.6 and so 751.
    slider_->setValue(int(std::lround(header_.sliderPosition() * sliderSteps)));
    syncing_ = false;
    QPalette tint = slider_->palette();
    tint.setColor(QPalette::Highlight,
                  colorFromHex(header_.ink(isDark(), EditorInk::ContrastTarget::graphic)));
    slider_->setPalette(tint);
    showFaderDraft();
}

void TrackHeaderView::showFaderDraft() {
    const QString draft = QString::fromStdString(header_.faderDraft());
    // `setText` moves the cursor to the end, so it is skipped when the text is already right, as
    // it is after each typed character.
    if (faderField_->text() != draft) faderField_->setText(draft);
}

QMenu* TrackHeaderView::makeContextMenu() {
    auto* menu = new QMenu(this);
    DestructiveMenuStyle::install(*menu);
    fillMenu(*menu, header_.contextMenu());
    // Runs after the chosen item's own action. This is what opens the name field after the rename
    // item, which by itself only changes the header's state.
    QObject::connect(menu, &QMenu::triggered, this, [this] { refresh(); });
    return menu;
}

void TrackHeaderView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = makeContextMenu();
    // `popup` returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Paints from back to front: the surface, a 10% tint if selected, the colour strip, the hairlines,
// the selection border, and the drop mark on top.
void TrackHeaderView::paintEvent(QPaintEvent*) {
    const bool dark = isDark();
    const TrackHeader::Inputs& in = header_.in;
    const QColor chrome = colorFromHex(header_.ink(dark, EditorInk::ContrastTarget::graphic));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    painter.fillRect(r, EditorInk::surface(dark));
    if (in.isSelected) painter.fillRect(r, colorFromHex(hexOf(chrome).value_or(0), 0.1));
    const double inset = TrackHeader::Metrics::of(in.rowHeight).stripInset;
    QPainterPath strip;
    // The inset follows the row height. A row of 96 has an inset of 13.7 at each end, leaving a
    // strip about 68.6 high; a tiny row stops at 0.
    strip.addRoundedRect(QRectF(0, inset, 3, std::max(0.0, r.height() - 2 * inset)), 1.5, 1.5);
    painter.fillPath(strip, chrome);
    const QColor hairline = EditorInk::hairline(dark);
    painter.fillRect(QRectF(r.width() - 1, 0, 1, r.height()), hairline);
    painter.fillRect(QRectF(0, r.height() - 1, r.width(), 1), hairline);
    if (in.isSelected) {
        painter.setPen(QPen(chrome, 2));
        // Moving in by 1, half the pen width, keeps the whole 2-point border inside the widget.
        painter.drawRect(r.adjusted(1, 1, -1, -1));
    }
    if (in.isDropTarget) {
        const QColor accent = palette().color(QPalette::Highlight);
        QColor wash = accent;
        wash.setAlphaF(0.1f);
        QPainterPath mark;
        // The mark's stroke covers 2 to 4 points from the edge, just inside the selection border
        // at 0 to 2, so both remain visible on a selected drop target.
        const QRectF target = r.adjusted(3, 3, -3, -3);
        mark.addRoundedRect(target, 5, 5);
        painter.fillPath(mark, wash);
        painter.setPen(QPen(accent, 2));
        painter.drawPath(mark);
    }
}

void TrackHeaderView::dragBegan(QMouseEvent&) { header_.dragPressed(); }

void TrackHeaderView::dragMoved(QMouseEvent& event) {
    const double before = header_.dragOffset();
    header_.dragMoved(dragDistance(event));
    // Until the drag is armed the offset stays 0, so a small movement during a click raises no
    // callback.
    if (header_.dragOffset() != before) onOffsetChanged();
}

void TrackHeaderView::dragEnded(QMouseEvent& event) {
    header_.dragReleased(dragDistance(event), PointerKeys::from(event.modifiers()));
    // The release has already set the offset back to 0, and the callback lets the listener read
    // that.
    onOffsetChanged();
}

void TrackHeaderView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The label is a direct child, so its geometry and the event position share this widget's
    // coordinates. While the field replaces the label, a double click does nothing.
    if (nameLabel_->isVisible() && nameLabel_->geometry().contains(event->position().toPoint())) {
        header_.beginRename();
        refresh();
    }
}

void TrackHeaderView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The inks stored in the children's palettes depend on light or dark and must be worked out
    // again.
    if (event->type() == QEvent::PaletteChange) refresh();
}

void TrackHeaderView::dragCancelled() {
    header_.dragCancelled();
    onOffsetChanged();
}

// Gives the header first say on the keys and focus of both fields and on double clicks on the dB
// label. Returning true ends an event here; focus changes are let through, so the fields still
// handle them.
bool TrackHeaderView::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (watched == dbLabel_ && type == QEvent::MouseButtonDblClick) {
        header_.resetFader();
        refreshFader();
        return true;
    }
    // Return and Escape end here: a field that dropped its focus must not pass them on to the
    // timeline's keys.
    const int key = type == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
    const bool escape = key == Qt::Key_Escape, submit = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == nameField_) {
        if (submit) {
            // The commit clears the editing flag before the refresh hides the field. The focus
            // loss caused by hiding then finds no edit open, so the track is renamed once.
            header_.commitRename();
            refresh();
            return true;
        }
        if (escape) {
            // For the same reason a cancelled name is not committed when the field hides and loses
            // its focus.
            header_.cancelRename();
            refresh();
            return true;
        }
        // Clicking elsewhere keeps the typed name, just as Return does.
        if (type == QEvent::FocusOut && header_.isEditingName()) {
            header_.commitRename();
            refresh();
        }
    }
    if (watched == faderField_) {
        if (submit) {
            // A valid level leaves the focus in the field with the level rewritten in display
            // form. Text that does not parse is replaced by the current level and the focus is
            // dropped.
            header_.faderSubmitted();
            showFaderDraft();
            return true;
        }
        if (escape) {
            header_.faderEscaped();
            showFaderDraft();
            return true;
        }
        // Entering the field reloads the level and clears the typed flag, so leaving without
        // typing commits nothing.
        if (type == QEvent::FocusIn) header_.faderFocusGained(), showFaderDraft();
        // The header commits typed text first, then the field shows the resulting draft.
        if (type == QEvent::FocusOut) header_.faderFocusLost(), showFaderDraft();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace norvi::editor
