/*
 * Draws a tag as a capsule with an icon, a label and, when given, its owner, and calls the tap
 * callback on a click. The colours come as a resting and a hovered set for the chip's kind, and
 * paintEvent() blends them by the animated hover level. sizeHint() and paintEvent() add up the
 * same widths in the same fonts, so a change to one must be made in the other.
 */
#include "Kadro2PanelUI/Views/Settings/Categories/TagPickerChip.h"

#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace kadro {
namespace {

constexpr int chipIconSide = 9;
constexpr int chipGap = 5;
// 5 above and below a subheadline line, fixed so that the chips measure alike before and after they show.
constexpr int chipHeight = 26;

// Blends each channel in a straight line, alpha included: t = 0 gives `a`, t = 1 gives `b`, and an
// alpha going from 0.06 to 0.12 stands at 0.09 half-way.
QColor chipMix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor chipAccent(double opacity) { return PanelColors::withOpacity(PanelColors::accent(), opacity); }

} // namespace

TagPickerChip::TagPickerChip(const QString& label, std::optional<QString> owner, TagPickerChipKind kind,
                             std::function<void()> onTap, QWidget* parent)
    : HoverTracking(parent), kind_(kind), owner_(std::move(owner)), hover_(AppMotion::microFeedback(), *this) {
    setText(label);
    setFont(PanelFont::of(TextStyle::subheadline));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
}

// Gives the two end points of the hover blend for one kind. In each case the fourth colour ignores
// `hovered`, and paintEvent() takes the label's ink from the resting set alone.
TagPickerChip::Colours TagPickerChip::colours(TagPickerChipKind kind, bool hovered) {
    switch (kind) {
    case TagPickerChipKind::here:
        return {PanelColors::white(0.7), chipAccent(hovered ? 0.28 : 0.18), chipAccent(0.55), PanelColors::white(0.92)};
    case TagPickerChipKind::general:
        return {hovered ? PanelColors::accent() : PanelColors::white(0.3), PanelColors::white(hovered ? 0.12 : 0.06),
                hovered ? PanelColors::accent() : PanelColors::white(0.24), PanelColors::white(0.7)};
    case TagPickerChipKind::elsewhere:
        return {hovered ? PanelColors::accent() : PanelColors::white(0.3), PanelColors::white(hovered ? 0.10 : 0.03),
                hovered ? PanelColors::accent() : PanelColors::white(0.12), PanelColors::tertiaryInk()};
    }
    // Reached only by a value outside the three cases above.
    return {};
}

QString TagPickerChip::ownerText() const { return owner_ ? QString::fromUtf8("\u00B7 ") + *owner_ : QString(); }

// A label 40 wide gives 10 + 9 + 5 + 40 + 10 = 74. An owner text 30 wide, its dot and space
// counted, adds 5 + 30 and makes 109.
QSize TagPickerChip::sizeHint() const {
    const QFontMetrics label(font());
    int width = 10 + chipIconSide + chipGap + label.horizontalAdvance(text()) + 10;
    if (owner_) width += chipGap + QFontMetrics(PanelFont::of(TextStyle::caption)).horizontalAdvance(ownerText());
    return {width, chipHeight};
}

void TagPickerChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double t = hover_.value();
    const Colours rest = colours(kind_, false), lit = colours(kind_, true);
    // Inset by half the 0.8 pen, so the rim is drawn wholly inside the chip.
    const QRectF box = QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4);
    QPainterPath capsule;
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(capsule, chipMix(rest.fill, lit.fill, t));
    painter.setPen(QPen(chipMix(rest.rim, lit.rim, t), 0.8));
    painter.drawPath(capsule);

    // x walks from left to right: the icon at 10, the label at 24 and, after a label 40 wide, the
    // owner at 69. With an owner 30 wide that leaves the 10 at the right that sizeHint() counted.
    double x = 10;
    const double mid = height() / 2.0;
    norvi::editor::EditorIcons::paint(painter, kind_ == TagPickerChipKind::here ? "xmark" : "plus",
                                      QRectF(x, mid - chipIconSide / 2.0, chipIconSide, chipIconSide), chipMix(rest.icon, lit.icon, t));
    x += chipIconSide + chipGap;
    painter.setFont(font());
    painter.setPen(rest.label);
    const int labelWidth = QFontMetrics(font()).horizontalAdvance(text());
    // One pixel wider than the measured advance, which is a whole number and may have lost a
    // fraction of the text's width.
    painter.drawText(QRectF(x, 0, labelWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (owner_) {
        x += labelWidth + chipGap;
        painter.setFont(PanelFont::of(TextStyle::caption));
        painter.setPen(PanelColors::tertiaryInk());
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, ownerText());
    }
}

// Sets only the target, 1 or 0; the blend in paintEvent() reads whatever level hover_ has reached.
void TagPickerChip::hoverChanged() {
    hover_.moveTo(isHovered() ? 1 : 0);
}

} // namespace kadro
