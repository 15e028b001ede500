/*
 * Lays out and paints the confirmation card and turns clicks and keys into the two callbacks it
 * was given. The constructor fixes the texts and whether confirming is allowed, so another
 * confirmation needs another card. A click and its key run the same callback, and neither closes
 * the card: whoever presented it has to remove it. presentOver is the usual way in, as it also
 * sizes, places and focuses the card.
 */
#include "Kadro2PanelUI/Views/Root/PanelRunConfirmation.h"

#include "Kadro2PanelUI/Components/Buttons/KadroCTAStyle.h"
#include "Kadro2PanelUI/Components/Buttons/PlateButton.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogCardView.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kadro {

namespace {

// Handed to the button as a function, which gives it the button's state and gets the look for that
// state.
PlateLook keepEditingLook(bool isEnabled, bool isPressed) {
    PlateLook look;
    look.text = PanelInk::label();
    look.fill = PanelInk::label(0.08);
    look.horizontalPadding = 16;
    look.minimumHeight = 28;
    look.fixedWidth = KadroDialogCardView::buttonWidth;
    // Pressed is tested first, so a pressed button gets 0.8 whatever isEnabled says; otherwise it
    // is 1 when enabled and 0.5 when not.
    look.opacity = isPressed ? 0.8 : isEnabled ? 1 : 0.5;
    return look;
}

// The call-to-action look stretched to the card's width.
PlateLook confirmLook(bool isEnabled, bool isPressed) {
    PlateLook look = KadroCTAStyle{true, false}.look(isEnabled, isPressed);
    look.fixedWidth = KadroDialogCardView::buttonWidth;
    return look;
}

// Serves both texts: the headline style gets a semi-bold font and full white, any other style a
// normal weight and white at 0.85. The parent owns the label.
QLabel* wrapped(const std::string& text, TextStyle style, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    label->setWordWrap(true);
    // A fixed width lets the card's height follow the wrapped lines, with no empty band between them.
    label->setFixedWidth(KadroDialogCardView::textWidth);
    // Leading follows the layout direction, so the text starts at the right in a right-to-left
    // layout.
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    label->setFont(PanelFont::of(style, style == TextStyle::headline ? QFont::DemiBold : QFont::Normal));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, PanelColors::white(style == TextStyle::headline ? 1 : 0.85));
    label->setPalette(palette);
    return label;
}

} // namespace

// Both callbacks are called without a check, so they must be set: calling an empty std::function
// throws. The buttons and labels are children of the card and go with it.
PanelRunConfirmation::PanelRunConfirmation(RunConfirmation confirmation, std::function<void()> onConfirm,
                                           std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent), onConfirm_(std::move(onConfirm)), onCancel_(std::move(onCancel)),
      confirm_(new PlateButton(QString::fromStdString(confirmation.primary), confirmLook, this)),
      cancel_(new PlateButton(keepEditing, keepEditingLook, this)) {
    setObjectName("kadro.runConfirmation");
    setFixedWidth(cardWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = BoxLayouts::column(this, {16, 20, 16, 16}, 16);
    auto* texts = BoxLayouts::column(nullptr, {6, 0, 6, 0}, 10);
    texts->addWidget(wrapped(confirmation.title, TextStyle::headline, this));
    texts->addWidget(wrapped(confirmation.message, TextStyle::body, this));
    layout->addLayout(texts);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(confirm_, 0, Qt::AlignHCenter);
    buttons->addWidget(cancel_, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);
    // A disabled button sends no clicks; keyPressEvent tests the same state for Return, so this
    // one setting governs both ways to confirm.
    confirm_->setEnabled(confirmation.canConfirm);
    connect(confirm_, &QAbstractButton::clicked, this, [this] { onConfirm_(); });
    connect(cancel_, &QAbstractButton::clicked, this, [this] { onCancel_(); });
}

PanelRunConfirmation* PanelRunConfirmation::presentOver(QWidget& sheet, RunConfirmation confirmation,
                                                        std::function<void()> onConfirm,
                                                        std::function<void()> onCancel) {
    auto* card =
        new PanelRunConfirmation(std::move(confirmation), std::move(onConfirm), std::move(onCancel), &sheet);
    // The size must be settled before the move, because centring needs the final height. In a
    // sheet 600 wide the 260 wide card lands at x = (600 - 260) / 2 = 170. The place is worked out
    // once, in this call.
    card->adjustSize();
    card->move((sheet.width() - card->width()) / 2, (sheet.height() - card->height()) / 2);
    card->show();
    card->raise();
    // Return and Escape reach keyPressEvent through the focus, so the card takes it once it is
    // visible.
    card->setFocus();
    return card;
}

// Return and Escape are not passed to the base class, so they stay accepted and do not travel on
// to the parent, where a dialog would act on them itself. That holds for Return with confirming
// disabled too: it is swallowed. Other keys go to the base class, which lets them travel on.
void PanelRunConfirmation::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (confirm_->isEnabled()) onConfirm_();
    } else if (event->key() == Qt::Key_Escape) {
        onCancel_();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void PanelRunConfirmation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without this the default pen would draw an outline around the card. The corners outside the
    // 28 radius stay unpainted and show the parent.
    painter.setPen(Qt::NoPen);
    painter.setBrush(PanelColors::grey(18.0 / 255));
    painter.drawRoundedRect(rect(), 28, 28);
}

} // namespace kadro
