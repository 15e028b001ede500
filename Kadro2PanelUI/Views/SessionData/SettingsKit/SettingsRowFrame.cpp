/*
 * Lays out what the settings rows share: a label with an optional hint below it on the left, and a
 * trailing control on the right. A row either derives from the frame or is a button that takes it
 * in through `fill()`. The static helpers dim any row widget and read its opacity back, so the
 * graphics effect on the widget is the only record of the dimming.
 */
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsRowFrame.h"

#include "Kadro2PanelUI/Components/Cards/CardPainting.h"
#include "Kadro2PanelUI/Components/Support/ElidedLine.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsKitLook.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kadro {

SettingsRowFrame::SettingsRowFrame(const QString& label, std::optional<QString> hint, int minHeight, QWidget* trailing,
                                   QWidget* parent)
    : QWidget(parent), label_(label), hint_(std::move(hint)), trailing_(trailing) {
    const bool hinted = hint_.has_value();
    auto* line = new QHBoxLayout(this);
    line->setSpacing(12);
    line->setContentsMargins(16, hinted ? 10 : 4, 12, hinted ? 10 : 4);
    // With a hint the control sits at the top, level with the label; without one both are centred
    // in the row.
    const Qt::Alignment along = hinted ? Qt::AlignTop : Qt::AlignVCenter;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = new ElidedLine(label_, Qt::ElideRight);
    title->setFont(PanelFont::of(TextStyle::body));
    texts->addWidget(title);
    if (hinted) {
        hintLabel_ = new QLabel(*hint_);
        hintLabel_->setWordWrap(true);
        hintLabel_->setFont(PanelFont::of(TextStyle::subheadline));
        PanelColors::setTextColour(*hintLabel_, CardPainting::tertiaryLabel(*this));
        texts->addWidget(hintLabel_);
    }
    // The stretch of 1 gives spare width to the texts, and the control keeps its own.
    line->addLayout(texts, 1);
    line->setAlignment(texts, along);
    if (trailing_) line->addWidget(trailing_, 0, along);
    setMinimumHeight(minHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// The button becomes the frame's parent, and must not have a layout yet. The mouse attribute
// covers the frame's children too, so a click on the label or the control reaches the button.
void SettingsRowFrame::fill(QWidget& button) {
    auto* layout = new QVBoxLayout(&button);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    button.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void SettingsRowFrame::applyEnabled(QWidget& row, bool isEnabled) {
    row.setEnabled(isEnabled);
    if (isEnabled) {
        // Removing the effect also deletes it, and setting a new one below deletes the one before,
        // so disabling twice doesn't dim twice.
        row.setGraphicsEffect(nullptr);
        return;
    }
    auto* dim = new QGraphicsOpacityEffect(&row);
    dim->setOpacity(settings_kit_look::disabledOpacity);
    row.setGraphicsEffect(dim);
}

double SettingsRowFrame::opacityOf(const QWidget& row) {
    const auto* dim = qobject_cast<QGraphicsOpacityEffect*>(row.graphicsEffect());
    // A row without an opacity effect counts as fully opaque.
    return dim ? dim->opacity() : 1.0;
}

} // namespace kadro
