/*
 * Paints the band as one filled rectangle with three single-line texts: the name, the product line
 * right after it, and the domain against the right edge. The same run functions serve the drawing
 * and the width helpers, so the link areas the PDF renderer sizes with those helpers match the
 * painted texts. Both overrides ignore the width passed in and use the class constant.
 */
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportFooter.h"

#include "Kadro2PanelUI/Core/AAF/Report/AAFReportMaker.h"
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportPalette.h"
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportText.h"

#include <cmath>

namespace kadro {
namespace {

// The side padding equals AAFReportPDFRenderer::margin, from which the link areas are placed;
// change both together or the links drift off the texts.
constexpr double footerSidePadding = 36, footerVerticalPadding = 14;
constexpr double footerNameTracking = 1.4;

AAFReportText footerNameRun() {
    return {AAFReportMaker::tradingName, AAFReportFooter::textSize, true, AAFReportPalette::accent(), footerNameTracking,
            AAFReportText::Lines::one};
}
AAFReportText footerLineRun() {
    return {QString::fromUtf8(AAFReportMaker::productLine), AAFReportFooter::textSize, true, AAFReportPalette::ink(), 0,
            AAFReportText::Lines::one};
}
AAFReportText footerDomainText() {
    return {AAFReportMaker::domain, AAFReportFooter::textSize, false, AAFReportPalette::muted(), 0,
            AAFReportText::Lines::one};
}

} // namespace

double AAFReportFooter::leftTextWidth() { return std::ceil(footerNameRun().naturalWidth() + footerLineRun().naturalWidth()); }
double AAFReportFooter::rightTextWidth() { return std::ceil(footerDomainText().naturalWidth()); }
double AAFReportFooter::lineHeight() { return std::ceil(AAFReportText::lineHeight(AAFReportText::font(textSize, false))); }

double AAFReportFooter::height(double) const { return footerVerticalPadding * 2 + lineHeight(); }

void AAFReportFooter::draw(QPainter& painter, QPointF topLeft, double) const {
    const double h = height(width);
    painter.fillRect(QRectF(topLeft, QSizeF(width, h)), AAFReportPalette::surface());
    const double y = topLeft.y() + (h - footerNameRun().height(0)) / 2;
    const double x = topLeft.x() + footerSidePadding;
    const auto name = footerNameRun(), line = footerLineRun(), domain = footerDomainText();
    // The extra point keeps rounding from making AAFReportText::draw cut a text that is given
    // exactly its own width.
    name.draw(painter, {x, y}, name.naturalWidth() + 1);
    line.draw(painter, {x + name.naturalWidth(), y}, line.naturalWidth() + 1);
    domain.draw(painter, {topLeft.x() + width - footerSidePadding - domain.naturalWidth(), y}, domain.naturalWidth() + 1);
}

} // namespace kadro
