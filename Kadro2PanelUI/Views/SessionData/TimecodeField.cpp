/*
 * Connects four line edits to the typing model. User edits and focus changes go into the model,
 * which cleans or commits them, and `show` writes the model's parts back into the edits. A commit
 * goes to the owner's callback and leaves `value_` alone; the owner hands in a stored text through
 * `setValue`.
 */
#include "Kadro2PanelUI/Views/SessionData/TimecodeField.h"

#include "Kadro2PanelUI/Components/Cards/CardPainting.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace kadro {

TimecodeField::TimecodeField(const QString& value, TimecodeFieldModel::Commit onCommit, QWidget* parent)
    : QWidget(parent), model_(std::move(onCommit)), value_(value) {
    auto* layout = BoxLayouts::row(this, {8, 2, 8, 2}, 0);
    const char* names[] = {"Hours", "Minutes", "Seconds", "Frames"};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) layout->addWidget(new QLabel(QStringLiteral(":")));
        auto* segment = new QLineEdit;
        segment->setFrame(false);
        segment->setFixedWidth(20);
        segment->setAlignment(Qt::AlignCenter);
        segment->setFont(PanelFont::of(TextStyle::body));
        segment->setAccessibleName(QString::fromLatin1(names[i]));
        segment->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
        PanelColors::keepPanelPalette(*segment);
        segment->installEventFilter(this);
        // `textEdited` fires for user edits only, so the `setText` calls in `show` do not come
        // back here.
        connect(segment, &QLineEdit::textEdited, this, [this, i](const QString& text) { edited(i, text); });
        connect(segment, &QLineEdit::returnPressed, this, [this] {
            model_.commit();
            show();
        });
        layout->addWidget(segment);
        segments_[i] = segment;
    }
    model_.load(value_);
    show();
}

// Focus leaving segments that are being destroyed commits nothing.
TimecodeField::~TimecodeField() {
    for (auto* segment : segments_)
        segment->removeEventFilter(this);
}

// Compares with the last text passed in, not with what the segments display, so the same text
// handed in again leaves a half-typed segment alone.
void TimecodeField::setValue(const QString& value) {
    if (value == value_) return;
    value_ = value;
    model_.load(value_);
    show();
}

void TimecodeField::edited(int index, const QString& text) {
    model_.setSegment(index, text);
    show();
    // The second digit typed in segment 0 sets the model's focus to 1, and the keyboard focus
    // follows here.
    if (const auto next = model_.focused(); next && *next != index) segments_[*next]->setFocus();
}

// Hides `QWidget::show` inside this class: it writes text and does not touch visibility. Unchanged
// segments are skipped because `setText` would move the cursor and drop the selection.
void TimecodeField::show() {
    for (int i = 0; i < 4; ++i)
        if (segments_[i]->text() != model_.parts()[i]) segments_[i]->setText(model_.parts()[i]);
}

bool TimecodeField::eventFilter(QObject* watched, QEvent* event) {
    const auto at = std::find(segments_.begin(), segments_.end(), watched);
    if (at == segments_.end()) return false;
    if (event->type() == QEvent::FocusIn) model_.setFocused(int(at - segments_.begin()));
    if (event->type() == QEvent::FocusOut) {
        const auto* next = QApplication::focusWidget();
        // Qt has already switched the focus widget when this event arrives, so a move to another
        // segment is recognised and commits nothing here.
        if (std::find(segments_.begin(), segments_.end(), next) == segments_.end()) {
            model_.setFocused(std::nullopt);
            show();
        }
    }
    return false;
}

void TimecodeField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    CardPainting::fillRounded(p, rect(), 6, PanelColors::white(0.05));
    CardPainting::strokeInside(p, rect(), 6, 1, PanelColors::white(0.1));
}

} // namespace kadro
