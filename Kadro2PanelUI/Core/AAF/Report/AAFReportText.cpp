/*
 * Measures and draws text with fonts bound to a private 72 dpi device, so that sizes come out in
 * points whatever the screen's resolution. Single-line text is cut by lineText and takes the
 * font's line height. Wrapping text goes through reportLayOut in both height and draw, so a
 * paragraph fills the space measured for it as long as both calls get the same width.
 */
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportText.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QTextLayout>

#include <cmath>

namespace kadro {
namespace {

// A paint device that only answers metrics, at 72 dpi like the PDF writer of the report.
class ReportPointDevice final : public QPaintDevice {
public:
    // With no engine nothing can be painted on this device; it only lends its resolution to fonts
    // and metrics.
    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return 595;
        case PdmHeight: return 842;
        case PdmWidthMM: return 210;
        case PdmHeightMM: return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 72;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }
};

ReportPointDevice& reportPointDevice() {
    static ReportPointDevice device;
    return device;
}

// The text laid out in lines of `width`, at 72 dpi.
struct ReportLaidText {
    QTextLayout layout;
    double height = 0;
};

// Fills laid in place because a QTextLayout cannot be copied. Spacing goes between lines only:
// three lines of 12 with a spacing of 2 start at 0, 14 and 28 and give a height of 40.
void reportLayOut(ReportLaidText& laid, const QString& text, const QFont& font, double width, double lineSpacing) {
    laid.layout.setText(text);
    // Without this binding the font would be sized for the default resolution, and lines could
    // break at other places than their width in points calls for.
    laid.layout.setFont(QFont(font, &reportPointDevice()));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    laid.layout.setTextOption(option);
    laid.layout.beginLayout();
    double y = 0;
    for (QTextLine line = laid.layout.createLine(); line.isValid(); line = laid.layout.createLine()) {
        line.setLineWidth(width);
        if (y > 0) y += lineSpacing;
        line.setPosition({0, y});
        y += line.height();
    }
    laid.layout.endLayout();
    laid.height = y;
}

} // namespace

AAFReportText::AAFReportText(QString text, double size, bool bold, QColor color, double tracking, Lines lines,
                             double lineSpacing)
    : text_(std::move(text)), font_(font(size, bold, tracking)), color_(color), lines_(lines),
      lineSpacing_(lineSpacing) {}

QFont AAFReportText::font(double size, bool bold, double tracking) {
    QFont f;
    f.setPointSizeF(size);
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    if (tracking != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return f;
}

double AAFReportText::width(const QString& text, const QFont& font) {
    return QFontMetricsF(font, &reportPointDevice()).horizontalAdvance(text);
}

double AAFReportText::lineHeight(const QFont& font) { return QFontMetricsF(font, &reportPointDevice()).height(); }

double AAFReportText::ascent() const { return QFontMetricsF(font_, &reportPointDevice()).ascent(); }

double AAFReportText::naturalWidth() const { return width(text_, font_); }

QString AAFReportText::lineText(double width) const {
    return QFontMetricsF(font_, &reportPointDevice()).elidedText(text_, Qt::ElideRight, width);
}

double AAFReportText::height(double width) const {
    // A single line is equally high at any width, which is why the header and footer can pass 0.
    if (lines_ == Lines::one) return lineHeight(font_);
    ReportLaidText laid;
    reportLayOut(laid, text_, font_, width, lineSpacing_);
    return laid.height;
}

void AAFReportText::draw(QPainter& painter, QPointF topLeft, double width) const {
    // Saving here and restoring at the end keeps this text's pen out of the caller's later
    // drawing.
    painter.save();
    painter.setPen(color_);
    if (lines_ == Lines::one) {
        QTextLayout layout(lineText(width), QFont(font_, &reportPointDevice()));
        layout.beginLayout();
        auto line = layout.createLine();
        // The text is already cut to width, so the line is made wide enough not to break a second
        // time.
        line.setLineWidth(1e6);
        layout.endLayout();
        layout.draw(&painter, topLeft);
    } else {
        ReportLaidText laid;
        reportLayOut(laid, text_, font_, width, lineSpacing_);
        laid.layout.draw(&painter, topLeft);
    }
    painter.restore();
}

} // namespace kadro
