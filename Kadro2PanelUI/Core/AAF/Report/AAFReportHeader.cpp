/*
 * Paints a black band with a logotype or wordmark at the left and two right-aligned texts stacked
 * at the right, each side centred vertically in the same row. The image is loaded once in the
 * constructor, so drawing the header on another page reads no file. The height comes from the
 * constants and the text heights, not from the width argument, and draw calls height itself, so
 * the measured and the painted band agree.
 */
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportHeader.h"

#include "Kadro2PanelUI/Core/AAF/Report/AAFReportPalette.h"
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportText.h"
#include "Kadro2PanelUI/Platform/PanelResourceBundle.h"

#include <algorithm>

namespace kadro {
namespace {

constexpr double headerSidePadding = 36, headerVerticalPadding = 24, headerStackSpacing = 3;

AAFReportText headerMark() { return {"AAF REPORT", 11, true, AAFReportPalette::accent(), 1.6, AAFReportText::Lines::one}; }
AAFReportText headerStampText(const QString& s) { return {s, 9, false, AAFReportPalette::muted(), 0, AAFReportText::Lines::one}; }

// Empty when the resource is missing or Qt cannot read it as an image; draw then falls back to the
// wordmark.
std::optional<QImage> headerLogotype() {
    const auto file = PanelResourceBundle::resource("norvi-logotype-white", "png");
    if (!file) return std::nullopt;
    QImage image(QString::fromStdString(file->string()));
    if (image.isNull()) return std::nullopt;
    return image;
}

} // namespace

AAFReportHeader::AAFReportHeader(QString stamp) : stamp_(std::move(stamp)), logotype_(headerLogotype()) {}

double AAFReportHeader::stackHeight() const { return headerMark().height(0) + headerStackSpacing + headerStampText(stamp_).height(0); }

// A text stack of up to 30 points leaves the logo in charge, 48 + 30 = 78 points; a taller one
// stretches the band.
double AAFReportHeader::height(double) const { return headerVerticalPadding * 2 + std::max(logoHeight, stackHeight()); }

void AAFReportHeader::draw(QPainter& painter, QPointF topLeft, double) const {
    const double h = height(width);
    painter.fillRect(QRectF(topLeft, QSizeF(width, h)), Qt::black);
    const double rowTop = topLeft.y() + headerVerticalPadding;
    const double rowHeight = h - headerVerticalPadding * 2;
    const QRectF logo(topLeft.x() + headerSidePadding, rowTop + (rowHeight - logoHeight) / 2, logoWidth, logoHeight);
    if (logotype_) {
        // toSize rounds the 97.7 by 30 box to 98 by 30, and the image keeps its shape within it:
        // 400 by 100 pixels becomes 98 by 24.
        const auto size = logotype_->size().scaled(logo.size().toSize(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(logo.topLeft(), QSizeF(size)), *logotype_);
    } else {
        const AAFReportText wordmark("NORVI", 18, true, Qt::white, 0, AAFReportText::Lines::one);
        wordmark.draw(painter, {logo.x(), logo.y() + (logoHeight - wordmark.height(0)) / 2}, logoWidth);
    }
    const double right = topLeft.x() + width - headerSidePadding;
    const double stackTop = rowTop + (rowHeight - stackHeight()) / 2;
    const auto top = headerMark(), bottom = headerStampText(stamp_);
    top.draw(painter, {right - top.naturalWidth(), stackTop}, top.naturalWidth() + 1);
    bottom.draw(painter, {right - bottom.naturalWidth(), stackTop + top.height(0) + headerStackSpacing},
                bottom.naturalWidth() + 1);
}

} // namespace kadro
