/*
 * Lays out the title, message and answers of a card as widgets and paints the rounded background
 * behind them. The buttons are made once, in the order the card gives, and a click sends the
 * button's label back to the card, which closes the dialog. That label is also the object name by
 * which the buttons are found again later.
 */
#include "Kadro2PanelUI/Components/Dialog/KadroDialogCardView.h"

#include "Kadro2PanelUI/Components/Buttons/PlateButton.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kadro {
namespace {

PlateLook dialogButtonLook(bool isDefault) {
    PlateLook look;
    look.text = isDefault ? PanelInk::white() : PanelInk::label();
    look.fill = isDefault ? PanelInk::accent() : PanelInk::label(0.08);
    look.horizontalPadding = 0;
    look.minimumHeight = 28;
    // The card's width of 260 less the outer margins of 16 on each side leaves 228.
    look.fixedWidth = KadroDialogCardView::buttonWidth;
    look.maximumLines = 2;
    return look;
}

QLabel* textLine(const QString& text, TextStyle style) {
    auto* label = new QLabel(text);
    label->setFont(PanelFont::of(style));
    label->setWordWrap(true);
    // 260 less the outer margins of 16 and the text margins of 6 on each side leaves 216. With the
    // width fixed, a long text wraps and grows downwards.
    label->setFixedWidth(KadroDialogCardView::textWidth);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    return label;
}

} // namespace

KadroDialogCardView::KadroDialogCardView(KadroDialogCard& card, QWidget* parent) : QWidget(parent), card_(card) {
    // Child widgets inherit this palette, so setting it on the card reaches the labels as well.
    setPalette(PanelColors::darkPalette());
    setFixedWidth(cardWidth);
    auto* outer = BoxLayouts::column(this, {16, 20, 16, 16}, 16);

    auto* text = BoxLayouts::column(nullptr, {6, 0, 6, 0}, 10);
    text->addWidget(textLine(card_.title(), TextStyle::headline));
    if (const auto message = card_.shownMessage()) text->addWidget(textLine(*message, TextStyle::body));
    outer->addLayout(text);

    if (!card_.column().empty()) outer->addLayout(buttonColumn());
    // Keeps a parent layout from stretching the card beyond the size its content asks for.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QVBoxLayout* KadroDialogCardView::buttonColumn() {
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    for (const auto& entry : card_.column()) {
        const bool isDefault = entry.isDefault;
        // The look ignores both state flags it is passed, so it depends only on whether this is
        // the default.
        auto* button =
            new PlateButton(entry.button->label, [isDefault](bool, bool) { return dialogButtonLook(isDefault); });
        button->setObjectName(entry.button->label);
        button->setFocusPolicy(Qt::StrongFocus);
        // The label is captured by value because `entry` belongs to a temporary list that is gone
        // after the loop.
        connect(button, &QAbstractButton::clicked, this, [this, label = entry.button->label] { card_.choose(label); });
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    return column;
}

std::vector<PlateButton*> KadroDialogCardView::buttons() const {
    std::vector<PlateButton*> out;
    // Widgets in a nested layout become direct children of the view that holds the outer layout,
    // so this narrow search finds them. Two equal labels would yield the same button twice.
    for (const auto& entry : card_.column())
        out.push_back(findChild<PlateButton*>(entry.button->label, Qt::FindDirectChildrenOnly));
    return out;
}

void KadroDialogCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PanelColors::grey(18.0 / 255));
    painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}

} // namespace kadro
