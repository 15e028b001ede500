/*
 * Joins a line edit to a text model that decides what the box may show. Each edit passes through
 * the model and its filtered text is written back, while Return and focus loss commit. Every path
 * ends by copying the model's text into the box.
 */
#include "Kadro2PanelUI/Views/SessionData/HandleSizeField.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace kadro {

HandleSizeField::HandleSizeField(std::int64_t value, HandleSizeFieldModel::Commit onCommit, QWidget* parent)
    : QWidget(parent), model_(value, std::move(onCommit)) {
    auto* layout = BoxLayouts::row(this, {}, 6);
    box_ = new QLineEdit;
    box_->setFrame(false);
    box_->setFixedSize(70, 24);
    box_->setAlignment(Qt::AlignCenter);
    box_->setFont(PanelFont::of(TextStyle::callout));
    box_->setAccessibleName(QStringLiteral("Handle size in milliseconds"));
    box_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 4px; }")
                            .arg(PanelColors::white(0.1).name(QColor::HexArgb), PanelColors::white(0.1).name(QColor::HexArgb)));
    PanelColors::keepPanelPalette(*box_);
    box_->installEventFilter(this);
    // This signal comes from user edits and not from setText, so writing the filtered text back
    // does not loop. Typing "12a" leaves "12" in the box.
    connect(box_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.setText(text);
        show();
    });
    // Return does not take the focus away, so leaving the box later commits again and the owner
    // may get the same text twice.
    connect(box_, &QLineEdit::returnPressed, this, [this] { commit(); });
    layout->addWidget(box_);
    auto* unit = new QLabel(QStringLiteral("ms"));
    unit->setFont(PanelFont::of(TextStyle::callout));
    PanelColors::setTextColour(*unit, PanelColors::secondaryLabel(*this));
    layout->addWidget(unit);
    show();
}

// Focus leaving a box that is being destroyed commits nothing.
HandleSizeField::~HandleSizeField() { box_->removeEventFilter(this); }

void HandleSizeField::setValue(std::int64_t value) {
    model_.setValue(value);
    show();
}

void HandleSizeField::commit() {
    model_.commit();
    show();
}

void HandleSizeField::show() {
    // Setting the text moves the cursor to the end, so equal text is left alone and an edit in the
    // middle keeps its place.
    if (box_->text() != model_.text()) box_->setText(model_.text());
}

bool HandleSizeField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == box_ && event->type() == QEvent::FocusOut) commit();
    // The event is passed on, as the line edit needs its own focus handling.
    return false;
}

} // namespace kadro
