#include "Kadro2PanelUI/Views/Root/PanelRunConfirmation.h"

#include "Kadro2PanelUI/Components/Buttons/KadroCTAButton.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kadro {

namespace {

PlateLook keepEditingLook(bool isEnabled, bool isPressed) {
    PlateLook look;
    look.text = PanelInk::label();
    look.fill = PanelInk::label(0.08);
    look.horizontalPadding = 16;
    look.minimumHeight = 28;
    look.opacity = isPressed ? 0.8 : isEnabled ? 1 : 0.5;
    return look;
}

QLabel* wrapped(const std::string& text, TextStyle style, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    label->setWordWrap(true);
    label->setFont(PanelFont::of(style, style == TextStyle::headline ? QFont::DemiBold : QFont::Normal));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, PanelColors::white(style == TextStyle::headline ? 1 : 0.85));
    label->setPalette(palette);
    return label;
}

} // namespace

PanelRunConfirmation::PanelRunConfirmation(RunConfirmation confirmation, std::function<void()> onConfirm,
                                           std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent), onConfirm_(std::move(onConfirm)), onCancel_(std::move(onCancel)),
      confirm_(new KadroCTAButton(QString::fromStdString(confirmation.primary), KadroCTAStyle{true, false}, this)),
      cancel_(new PlateButton(keepEditing, keepEditingLook, this)) {
    setObjectName("kadro.runConfirmation");
    setFixedWidth(cardWidth);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 20, 16, 16);
    layout->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(6, 0, 6, 0);
    texts->setSpacing(10);
    texts->addWidget(wrapped(confirmation.title, TextStyle::headline, this));
    texts->addWidget(wrapped(confirmation.message, TextStyle::body, this));
    layout->addLayout(texts);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(confirm_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(confirm_, &QAbstractButton::clicked, this, [this] { onConfirm_(); });
    connect(cancel_, &QAbstractButton::clicked, this, [this] { onCancel_(); });
}

void PanelRunConfirmation::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        onConfirm_();
    else if (event->key() == Qt::Key_Escape)
        onCancel_();
    else
        QWidget::keyPressEvent(event);
}

void PanelRunConfirmation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PanelColors::grey(18.0 / 255));
    painter.drawRoundedRect(rect(), 28, 28);
}

} // namespace kadro
