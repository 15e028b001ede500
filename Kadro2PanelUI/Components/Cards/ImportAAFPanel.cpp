/*
 * Builds a section around one clickable card that paints itself in one of two forms, chosen by the
 * compact flag at each paint. Both forms add up the height of their icon and text lines, centre
 * that total in the card, then draw from the top down with the border last. The highlight level
 * handed in by PressableCard fades their colours. A click on the card runs the callback given to
 * the panel.
 */
#include "Kadro2PanelUI/Components/Cards/ImportAAFPanel.h"

#include "Kadro2PanelUI/Components/Cards/CardPainting.h"
#include "Kadro2PanelUI/Components/Cards/IconTile.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kadro {
namespace {

constexpr const char* symbol = "square.and.arrow.down";

// The drop zone (wide) or the mini well (compact).
class ImportAAFCard final : public PressableCard {
public:
    ImportAAFCard() {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setAccessibleName(QStringLiteral("Import AAF"));
    }
    // The height depends on the compact flag. PressableCard calls updateGeometry when the flag
    // flips, which makes the layout ask for this again.
    QSize sizeHint() const override { return {260, isCompact() ? 120 : 170}; }
    QSize minimumSizeHint() const override { return {0, isCompact() ? 120 : 170}; }

protected:
    // This is the hit area too: the compact well takes no clicks in the corners cut off by its
    // radius of 12, while the wide zone takes them in its full rectangle although it is painted
    // with rounded corners.
    QPainterPath outline() const override {
        QPainterPath path;
        if (isCompact())
            path.addRoundedRect(QRectF(rect()), 12, 12);
        else
            path.addRect(QRectF(rect()));
        return path;
    }
    void paintCard(QPainter& painter, double highlight) override {
        if (isCompact())
            paintWell(painter, highlight);
        else
            paintZone(painter, highlight);
    }

private:
    // Lines of a centred column: each text with its font, colour and space above.
    struct Line {
        QString text;
        QFont font;
        QColor colour;
        double above;
    };
    // Walks down from `top`, adding each line's gap and then its font height. columnHeight has to
    // add up the same amounts, or the column is no longer centred.
    void paintColumn(QPainter& painter, double top, const std::vector<Line>& column) const {
        double y = top;
        for (const Line& line : column) {
            y += line.above;
            const double height = QFontMetricsF(line.font).height();
            // Each line gets the full width of the card, so centring works on the card itself and
            // a text that is too wide ends in an ellipsis.
            CardPainting::drawLine(painter, QRectF(0, y, width(), height), line.text, line.font, line.colour,
                                   Qt::ElideRight, Qt::AlignCenter);
            y += height;
        }
    }
    static double columnHeight(const std::vector<Line>& column) {
        double height = 0;
        for (const Line& line : column) height += line.above + QFontMetricsF(line.font).height();
        return height;
    }

    void paintZone(QPainter& painter, double highlight) const {
        const QRectF frame(rect());
        QPainterPath clip;
        clip.addRoundedRect(frame, 14, 14);
        // Stays in force until the painting ends, so the square fill and the tile keep to the
        // rounded frame. No restore is needed here because paintEvent makes a new painter each
        // time.
        painter.setClipPath(clip);
        painter.fillRect(frame, CardPainting::mix(PanelColors::white(8.0 / 255), PanelColors::white(15.0 / 255), highlight));
        const std::vector<Line> column{
            {QStringLiteral("Drop .aaf files here"), PanelFont::of(TextStyle::title3, QFont::DemiBold),
             PanelColors::label(*this), 14},
            {QStringLiteral("Drag and drop one or more AAF files here"), PanelFont::of(TextStyle::callout),
             PanelColors::secondaryLabel(*this), 5},
            {QStringLiteral("or click to browse"), PanelFont::of(TextStyle::subheadline),
             CardPainting::mix(CardPainting::tertiaryLabel(*this), PanelColors::secondaryLabel(*this), highlight), 10}};
        const double tile = 44, total = tile + columnHeight(column);
        // With a text column of 86 the total is 130, so in a card 170 high the tile starts at 20.
        // Content taller than the card gives a negative top and is cut equally at both ends.
        const double top = (height() - total) / 2;
        IconTile::paint(painter, {(width() - tile) / 2, top}, tile, QString::fromLatin1(symbol), highlight, *this);
        paintColumn(painter, top + tile, column);
        CardPainting::strokeInside(painter, frame, 14, 1,
                                   CardPainting::mix(PanelColors::white(20.0 / 255), PanelColors::white(36.0 / 255), highlight),
                                   std::pair{5.0, 4.0});
    }

    void paintWell(QPainter& painter, double highlight) const {
        const QRectF frame(rect());
        const QColor label = PanelColors::label(*this), secondary = PanelColors::secondaryLabel(*this);
        // The fill's opacity doubles with the highlight, from 0.035 at rest to 0.07 at full level.
        CardPainting::fillRounded(painter, frame, 12, PanelColors::withOpacity(label, 0.035 + 0.035 * highlight));
        const std::vector<Line> column{{QStringLiteral("Drop AAF here"), PanelFont::of(TextStyle::headline, QFont::DemiBold), label, 10},
                                       {QStringLiteral("or choose files…"), PanelFont::of(TextStyle::subheadline), secondary, 1}};
        // The icon's side is derived from the text size: a title2 of 17 points would give 21.
        const double glyph = PanelFont::pointSize(TextStyle::title2) + 4, total = glyph + columnHeight(column);
        const double top = (height() - total) / 2;
        norvi::editor::EditorIcons::paint(painter, QString::fromLatin1(symbol), QRectF((width() - glyph) / 2, top, glyph, glyph),
                                          CardPainting::mix(secondary, PanelColors::accent(), highlight));
        paintColumn(painter, top + glyph, column);
        CardPainting::strokeInside(painter, frame, 12, 1,
                                   CardPainting::mix(PanelColors::withOpacity(secondary, 0.22), PanelColors::accent(), highlight));
    }
};

} // namespace

// The base class puts the new card into its layout, which gives it a parent, and content() hands
// it back here. The static cast holds because this constructor itself supplies the card as the
// content.
ImportAAFPanel::ImportAAFPanel(std::function<void()> onPick, QWidget* parent)
    : SectionPanel(QStringLiteral("Import AAF"), QStringLiteral("Reads the AAF and classifies clips by type"),
                   new ImportAAFCard, parent),
      card_(static_cast<PressableCard*>(&content())) {
    // With the card as context object the connection ends when the card does. An empty `onPick`
    // leaves the click without effect.
    QObject::connect(card_, &QAbstractButton::clicked, card_, [onPick = std::move(onPick)] {
        if (onPick) onPick();
    });
}

} // namespace kadro
