#include "Kadro2PanelUI/Render/TextContrastCheck.h"

#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QImage>
#include <QLabel>
#include <QTextDocument>
#include <QWidget>

#include <map>
#include <optional>

namespace kadro {
namespace {

// The background is the colour most of the label's pixels have. The ink is the label's own colour over
// it where the label draws plain text in its palette's colour; otherwise (rich text, a style sheet) the
// pixel that differs most from the background (a glyph's fully covered pixels).
std::optional<TextContrastCheck::Finding> measure(const QImage& image, const QRect& area, const QLabel& label) {
    const QString text = label.text();
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000u];
    if (counts.size() < 2) return std::nullopt; // nothing drawn: an empty or clipped label
    QRgb background = 0;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) background = colour, most = count;
    TextContrastCheck::Finding finding{text, {}, QColor(background), 1};
    const bool plain = label.textFormat() == Qt::PlainText ||
                       (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(text));
    if (plain && label.styleSheet().isEmpty()) {
        finding.ink = PanelColors::over(label.palette().color(QPalette::Active, label.foregroundRole()), finding.background);
        finding.ratio = PanelColors::contrastRatio(finding.ink, finding.background);
        return finding;
    }
    for (const auto& [colour, count] : counts) {
        const double ratio = PanelColors::contrastRatio(QColor(colour), finding.background);
        if (ratio > finding.ratio) finding.ratio = ratio, finding.ink = QColor(colour);
    }
    return finding;
}

// Whether something drawn on top (a sheet's veil, a popover) hides the label's middle: the text under
// a veil is not read there, the sheet is.
bool isCovered(QWidget& view, QLabel& label, const QRect& area) {
    const QWidget* top = view.childAt(area.center());
    if (!top) return false;
    for (const QWidget* at = top; at; at = at->parentWidget())
        if (at == &label) return false; // the label or something inside it
    for (const QWidget* at = &label; at; at = at->parentWidget())
        if (at == top) return false; // a parent that lets its label's clicks through
    return true;
}

} // namespace

std::vector<TextContrastCheck::Finding> TextContrastCheck::lowContrast(QWidget& view) {
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double scale = image.width() / double(std::max(view.width(), 1));
    std::vector<Finding> found;
    for (auto* label : view.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&view) || !label->isEnabled() || label->text().trimmed().isEmpty()) continue;
        if (!label->pixmap().isNull() || label->palette().color(QPalette::WindowText).alpha() == 0) continue;
        // Only what the label shows: its parents clip the rest (a scrolled list, say).
        const QRect local = label->contentsRect() & label->visibleRegion().boundingRect();
        if (local.isEmpty()) continue;
        const QPoint origin = label->mapTo(&view, local.topLeft());
        if (isCovered(view, *label, QRect(origin, local.size()))) continue;
        const QRect area = QRect(int(origin.x() * scale), int(origin.y() * scale), int(local.width() * scale),
                                 int(local.height() * scale))
                               .intersected(image.rect());
        if (area.isEmpty()) continue;
        if (auto finding = measure(image, area, *label);
            finding && finding->ratio < PanelColors::minimumTextContrast)
            found.push_back(*finding);
    }
    return found;
}

} // namespace kadro
