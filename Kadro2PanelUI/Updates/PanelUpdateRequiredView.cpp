/*
 * Lays out a fixed-size block, centred in the space the view gets, with an icon tile, a heading,
 * an explanation and the release's card on a rounded plate. The card's callback takes no argument,
 * so the view wraps the caller's download function and supplies the release. The store is read
 * once, for the installed version, and is not observed: showing another release takes a new view.
 */
#include "Kadro2PanelUI/Updates/PanelUpdateRequiredView.h"

#include "Kadro2PanelUI/Components/Buttons/SymbolButton.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Updates/PanelUpdateCard.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kadro {

namespace {

// A child drawn on a filled rounded rectangle.
class RoundedPlate final : public QWidget {
public:
    RoundedPlate(double radius, QColor fill, QWidget* parent)
        : QWidget(parent), radius_(radius), fill_(std::move(fill)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Built from the current rectangle, so the plate fits whatever size its layout gives it;
        // child widgets paint on top afterwards.
        shape.addRoundedRect(QRectF(rect()), radius_, radius_);
        painter.fillPath(shape, fill_);
    }

private:
    double radius_;
    QColor fill_;
};

QWidget* iconTile(QWidget* parent) {
    // The product is 0.09, slightly more than the 0.07 used for the plate behind the card.
    auto* tile = new RoundedPlate(10, PanelColors::white(0.18 * 0.5), parent);
    auto* layout = new QVBoxLayout(tile);
    layout->setContentsMargins(11, 11, 11, 11);
    auto* symbol = new SymbolButton("arrow.down.circle", 22, tile);
    symbol->setFixedSize(25, 25);
    symbol->setFocusPolicy(Qt::NoFocus);
    symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(symbol);
    // The 25 pixel symbol and the margins of 11 on each side make the tile 47 by 47, and the fixed
    // policy stops the header from stretching it.
    tile->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return tile;
}

QLabel* label(const QString& text, QFont font, bool secondary, QWidget* parent) {
    auto* out = new QLabel(text, parent);
    out->setTextFormat(Qt::PlainText);
    out->setWordWrap(true);
    out->setFont(font);
    if (secondary) {
        QPalette palette = out->palette();
        // The colour is looked up from the label itself, so the label has to exist before its
        // palette can be adjusted.
        palette.setColor(QPalette::WindowText, PanelColors::secondaryLabel(*out));
        out->setPalette(palette);
    }
    return out;
}

} // namespace

PanelUpdateRequiredView::PanelUpdateRequiredView(const PanelUpdateStore& store, const PanelUpdate& update,
                                                 const QString& displayName,
                                                 std::function<void(const PanelUpdate&)> onDownload,
                                                 QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QGridLayout(this);
    // No margins of the style's: they would push a block as wide as a narrow panel off centre.
    outer->setContentsMargins(0, 0, 0, 0);
    auto* block = new QWidget(this);
    block->setFixedSize(blockSize);
    outer->addWidget(block, 0, 0, Qt::AlignCenter);

    // Of the block's width of 340, these margins leave 294, and the plate's margins of 20 then
    // leave 254 for the card.
    auto* stack = BoxLayouts::column(block, {23, 23, 23, 23}, 20);

    auto* header = new QVBoxLayout;
    header->setSpacing(12);
    header->addWidget(iconTile(block), 0, Qt::AlignLeft);
    auto* words = new QVBoxLayout;
    words->setSpacing(4);
    words->addWidget(
        label("Update required", PanelFont::of(TextStyle::largeTitle, QFont::Bold), false, block));
    words->addWidget(label("This version of the " + displayName + " can no longer be used. Install " +
                               update.version + " to continue.",
                           PanelFont::of(TextStyle::subheadline), true, block));
    header->addLayout(words);
    stack->addLayout(header);

    auto* plate = new RoundedPlate(20, PanelColors::white(0.07), block);
    auto* plateLayout = new QVBoxLayout(plate);
    plateLayout->setContentsMargins(20, 20, 20, 20);
    // The callback holds its own copy of the release, since the reference given to this
    // constructor may be gone by the time of a click.
    card_ = new PanelUpdateCard(
        update, QString::fromStdString(store.installedVersion()), displayName,
        [update, onDownload = std::move(onDownload)] {
            if (onDownload) onDownload(update);
        },
        plate);
    plateLayout->addWidget(card_);
    stack->addWidget(plate);
    // The stretch takes the height left over, so the header and plate stay at the top when the
    // notes are short or absent.
    stack->addStretch(1);
}

} // namespace kadro
