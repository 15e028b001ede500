/*
 * Stacks an optional heading strip and a rounded card in one column, and keeps the card's own
 * layout as the only record of its rows. The constructor builds everything once; later `rows()`
 * walks that layout and hands the widgets back in the order they were added. The card and the
 * rows' painting share one corner radius through `RoundedClip`.
 */
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsBlock.h"

#include "Kadro2PanelUI/Components/Cards/CardPainting.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/RoundedClip.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsKitLook.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kadro {
namespace {

constexpr double cardRadius = 10;

class SettingsCard final : public QWidget {
public:
    // Marks the card with its radius so that a row inside it, such as the checkbox row, can cut
    // its own painting to the same corners.
    SettingsCard() { RoundedClip::mark(*this, cardRadius); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        CardPainting::fillRounded(p, rect(), cardRadius, settings_kit_look::cardFill());
    }
};

} // namespace

SettingsBlock::SettingsBlock(const QString& title, const std::vector<QWidget*>& rows, QWidget* parent)
    : QWidget(parent), title_(title), card_(new SettingsCard) {
    auto* column = BoxLayouts::column(this, {0, 0, 0, 32}, 0);
    if (!title_.isEmpty()) {
        auto* header = new QWidget;
        // A plain QWidget paints no background by itself, so the strip fills itself from the
        // Window colour set below.
        header->setAutoFillBackground(true);
        QPalette palette = header->palette();
        palette.setColor(QPalette::Window, settings_kit_look::headerBackground());
        header->setPalette(palette);
        auto* line = new QVBoxLayout(header);
        line->setContentsMargins(4, 0, 0, 12);
        heading_ = new QLabel(title_);
        heading_->setFont(PanelFont::of(TextStyle::headline, QFont::DemiBold));
        PanelColors::setTextColour(*heading_, PanelColors::secondaryLabel(*this));
        heading_->setMinimumHeight(24);
        heading_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        line->addWidget(heading_);
        column->addWidget(header);
    }
    cardRows_ = BoxLayouts::column(card_, {}, 0);
    // Adding a row to the card's layout makes the card its parent, and so its owner.
    for (auto* row : rows)
        cardRows_->addWidget(row);
    RoundedClip::outline(*card_, cardRadius, 1, settings_kit_look::cardBorder());
    column->addWidget(card_);
}

std::vector<QWidget*> SettingsBlock::rows() const {
    std::vector<QWidget*> out;
    for (int i = 0; i < cardRows_->count(); ++i)
        if (auto* w = cardRows_->itemAt(i)->widget()) out.push_back(w);
    return out;
}

} // namespace kadro
