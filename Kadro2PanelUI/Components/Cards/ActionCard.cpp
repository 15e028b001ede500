/*
 * Lays out and paints a card in two forms, choosing between them by asking isCompact() on each
 * call. The helpers below give both forms their fonts, padding and leading width, and the size
 * hints, lines() and the painters all draw on them, so measuring and drawing stay in step. lines()
 * places the text for painting as well as for shownTitle() and shownSubtitle(). The highlight
 * passed to paintCard() blends the resting colours towards the highlighted ones.
 */
#include "Kadro2PanelUI/Components/Cards/ActionCard.h"

#include "Kadro2PanelUI/Components/Cards/CardPainting.h"
#include "Kadro2PanelUI/Components/Cards/IconTile.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace kadro {
namespace {

constexpr double spacing = 14, roomyTile = 36, slimSymbol = 25, slimSymbolPadding = 8, dot = 7, dotSpacing = 7;

QFont titleFont(bool compact) {
    return compact ? PanelFont::of(TextStyle::headline, QFont::DemiBold) : PanelFont::of(TextStyle::body, QFont::Medium);
}
QFont subtitleFont() { return PanelFont::of(TextStyle::subheadline); }
double lineHeight(const QFont& font) { return QFontMetricsF(font).height(); }
QMarginsF padding(bool compact) { return compact ? QMarginsF(12, 7.5, 12, 7.5) : QMarginsF(16, 14, 16, 14); }
// Width of the square before the text: the padded symbol plate, 25 + 2 * 8 = 41, when compact, or
// the 36 icon tile when roomy.
double leading(bool compact) { return compact ? slimSymbol + 2 * slimSymbolPadding : roomyTile; }
double lineSpacing(bool compact) { return compact ? 2 : 3; }

} // namespace

ActionCard::ActionCard(QString systemName, QString title, QString subtitle, std::optional<bool> isLive,
                       std::function<void()> action, QWidget* parent)
    : PressableCard(parent), systemName_(std::move(systemName)) {
    setContent(std::move(title), std::move(subtitle), isLive);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The action is fixed here for the card's lifetime; setContent() changes only what is shown.
    // An empty action makes a click do nothing.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

void ActionCard::setContent(QString title, QString subtitle, std::optional<bool> isLive) {
    title_ = std::move(title);
    subtitle_ = std::move(subtitle);
    isLive_ = isLive;
    // The tooltip keeps the whole subtitle readable when the painted line is elided.
    setToolTip(subtitle_);
    setAccessibleName(title_);
    update();
}

// The taller of the leading square and the two text lines sets the height: at least 41 + 15 = 56
// when compact and 36 + 28 = 64 when roomy. The subtitle does not count towards the width, so a
// long one is elided instead of widening the card.
QSize ActionCard::sizeHint() const {
    const bool compact = isCompact();
    const QMarginsF pad = padding(compact);
    const double text = lineHeight(titleFont(compact)) + lineSpacing(compact) + lineHeight(subtitleFont());
    const double height = std::max(leading(compact), text) + pad.top() + pad.bottom();
    const double width = pad.left() + leading(compact) + spacing + QFontMetricsF(titleFont(compact)).horizontalAdvance(title_) +
                         pad.right();
    return {int(std::ceil(width)), int(std::ceil(height))};
}

// Leaves no width for text, so a layout may squeeze the card to its square, gap and padding: 16 +
// 36 + 14 + 16 = 82 when roomy, 79 when compact. The height is never squeezed.
QSize ActionCard::minimumSizeHint() const {
    const QMarginsF pad = padding(isCompact());
    return {int(pad.left() + leading(isCompact()) + spacing + pad.right()), sizeHint().height()};
}

// Centres the two lines as one block. In a 56-high compact card with line heights 18 and 14, the
// block is 18 + 2 + 14 = 34 high, so the title starts at 11 and the subtitle at 31.
ActionCard::Lines ActionCard::lines() const {
    const bool compact = isCompact();
    const QRectF content = QRectF(rect()).marginsRemoved(padding(compact));
    const double left = content.left() + leading(compact) + spacing;
    const double titleHeight = lineHeight(titleFont(compact)), subtitleHeight = lineHeight(subtitleFont());
    const double top = content.center().y() - (titleHeight + lineSpacing(compact) + subtitleHeight) / 2;
    QRectF title(left, top, std::max(0.0, content.right() - left), titleHeight);
    // Only the title moves to make room for the dot, by 7 + 7 = 14; the subtitle keeps the
    // original left edge.
    if (showsLiveDot()) title.setLeft(title.left() + dot + dotSpacing);
    const QRectF subtitle(left, title.bottom() + lineSpacing(compact), std::max(0.0, content.right() - left),
                          subtitleHeight);
    return {title, subtitle};
}

// The font and elide mode here must match those the painters pass to drawLine(), or the reported
// text would differ from the drawn one. The same holds for shownSubtitle().
QString ActionCard::shownTitle() const {
    const auto mode = isCompact() ? Qt::ElideMiddle : Qt::ElideRight;
    return QFontMetricsF(titleFont(isCompact())).elidedText(title_, mode, lines().title.width());
}

QString ActionCard::shownSubtitle() const {
    const auto mode = isCompact() ? Qt::ElideMiddle : Qt::ElideRight;
    return QFontMetricsF(subtitleFont()).elidedText(subtitle_, mode, lines().subtitle.width());
}

// The roomy outline is the full rectangle, although the card is painted with rounded corners; the
// compact one follows its corner radius.
QPainterPath ActionCard::outline() const {
    QPainterPath path;
    if (isCompact())
        path.addRoundedRect(QRectF(rect()), radius(), radius());
    else
        path.addRect(QRectF(rect()));
    return path;
}

void ActionCard::paintCard(QPainter& painter, double highlight) {
    if (isCompact())
        paintSlim(painter, highlight);
    else
        paintRoomy(painter, highlight);
}

void ActionCard::paintRoomy(QPainter& painter, double highlight) {
    const QRectF frame(rect());
    QPainterPath clip;
    clip.addRoundedRect(frame, radius(), radius());
    // The clip has to be set before the fill, because fillRect() paints square corners.
    painter.setClipPath(clip);
    painter.fillRect(frame, CardPainting::mix(PanelColors::white(8.0 / 255), PanelColors::white(15.0 / 255), highlight));
    const QRectF content = frame.marginsRemoved(padding(false));
    IconTile::paint(painter, {content.left(), content.center().y() - roomyTile / 2}, roomyTile, systemName_, highlight,
                    *this);
    const Lines at = lines();
    CardPainting::drawLine(painter, at.title, title_, titleFont(false), PanelColors::label(*this), Qt::ElideRight);
    CardPainting::drawLine(painter, at.subtitle, subtitle_, subtitleFont(), CardPainting::tertiaryLabel(*this),
                           Qt::ElideRight);
    CardPainting::strokeInside(painter, frame, radius(), 1,
                               CardPainting::mix(PanelColors::white(20.0 / 255), PanelColors::white(36.0 / 255), highlight));
}

void ActionCard::paintSlim(QPainter& painter, double highlight) {
    const QRectF frame(rect());
    const QColor label = PanelColors::label(*this);
    CardPainting::fillRounded(painter, frame, radius(),
                              PanelColors::withOpacity(label, 0.045 + (0.1 - 0.045) * highlight));
    const QRectF content = frame.marginsRemoved(padding(true));
    const QRectF plate(content.left(), content.center().y() - leading(true) / 2, leading(true), leading(true));
    CardPainting::fillRounded(painter, plate, 10, PanelColors::withOpacity(CardPainting::tertiaryLabel(*this), 0.18));
    const double glyph = PanelFont::pointSize(TextStyle::title3) + 2; // the symbol at the title-3 size
    norvi::editor::EditorIcons::paint(painter, systemName_,
                                      QRectF(plate.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)),
                                      CardPainting::mix(label, PanelColors::accent(), highlight));
    const Lines at = lines();
    if (showsLiveDot()) {
        // Steps back from the title's shifted left edge into the room lines() left: with the title
        // at 81, the dot covers 67 to 74.
        const QRectF dotRect(at.title.left() - dot - dotSpacing, at.title.center().y() - dot / 2, dot, dot);
        painter.save();
        painter.setPen(Qt::NoPen);
        // showsLiveDot() has already established that isLive_ holds a value. True gives the accent
        // colour and false the tertiary one, while an unset value draws no dot.
        painter.setBrush(*isLive_ ? PanelColors::accent() : CardPainting::tertiaryLabel(*this));
        painter.drawEllipse(dotRect);
        painter.restore();
    }
    CardPainting::drawLine(painter, at.title, title_, titleFont(true), label, Qt::ElideMiddle);
    CardPainting::drawLine(painter, at.subtitle, subtitle_, subtitleFont(), PanelColors::secondaryLabel(*this),
                           Qt::ElideMiddle);
    QColor border = PanelColors::accent();
    // The highlight is used directly as alpha, so it must stay within 0 to 1; at 0 the border is
    // fully transparent.
    border.setAlphaF(float(highlight));
    CardPainting::strokeInside(painter, frame, radius(), 1.5, border);
}

} // namespace kadro
