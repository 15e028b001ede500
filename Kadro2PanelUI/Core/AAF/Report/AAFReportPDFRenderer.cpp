/*
 * Builds the PDF in memory by painting with a QPainter onto a QPdfWriter. Each page starts with
 * drawReportPageFrame, which paints the two bands, adds the links and returns the vertical limits
 * for the body; the loop then stacks blocks between those limits and opens a new page when a block
 * would cross the footer. One header and one footer object serve the whole document. A buffer that
 * will not open or a painter that will not begin ends in a Failure.
 */
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportPDFRenderer.h"

#include "Kadro2PanelUI/Core/AAF/Report/AAFReportBlocks.h"
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportFooter.h"
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportHeader.h"
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportMaker.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QUrl>
#include <private/qpdf_p.h>

namespace kadro {
namespace {

const char* const reportCreatorTool = "DUR Ozuruze";

// The page's header, footer and link areas; returns where the body may start and must end.
struct ReportPageFrame {
    double bodyTop = 0;
    double footerTop = 0;
};

// The painter must already be active on a QPdfWriter: the links go through Qt's private
// QPdfEngine, and the cast to it is unchecked.
ReportPageFrame drawReportPageFrame(QPainter& painter, const AAFReportHeader& header, const AAFReportFooter& footer) {
    using R = AAFReportPDFRenderer;
    const double headerHeight = header.height(R::pageWidth);
    header.draw(painter, {0, 0}, R::pageWidth);
    const double footerHeight = footer.height(R::pageWidth);
    const double footerTop = R::pageHeight - footerHeight;
    footer.draw(painter, {0, footerTop}, R::pageWidth);

    auto* engine = static_cast<QPdfEngine*>(painter.paintEngine());
    const QUrl link(AAFReportMaker::link);
    const double line = AAFReportFooter::lineHeight();
    // This is the top of the centred footer line: with a line of 11 the footer is 39 high,
    // footerTop is 802.89 and textTop 816.89.
    const double textTop = R::pageHeight - (footerHeight - line) / 2 - line;
    engine->drawHyperlink(QRectF(R::margin, (headerHeight - AAFReportHeader::logoHeight) / 2, AAFReportHeader::logoWidth,
                                 AAFReportHeader::logoHeight),
                          link);
    engine->drawHyperlink(QRectF(R::margin, textTop, AAFReportFooter::leftTextWidth(), line), link);
    engine->drawHyperlink(QRectF(R::pageWidth - R::margin - AAFReportFooter::rightTextWidth(), textTop,
                                 AAFReportFooter::rightTextWidth(), line),
                          link);
    return {headerHeight, footerTop};
}

} // namespace

QByteArray AAFReportPDFRenderer::xmp(const QString& title) {
    // Escaping keeps a file name with an ampersand or angle bracket from breaking the XML.
    const auto escaped = title.toHtmlEscaped().toUtf8();
    return QByteArray("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                      "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                      "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                      "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">"
                      "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">") +
           escaped +
           "</rdf:li></rdf:Alt></dc:title>"
           "<dc:creator><rdf:Seq><rdf:li>Norvi AI</rdf:li></rdf:Seq></dc:creator>"
           "<xmp:CreatorTool>" + reportCreatorTool + "</xmp:CreatorTool><pdf:Producer>" + reportCreatorTool +
           "</pdf:Producer></rdf:Description></rdf:RDF></x:xmpmeta>\n<?xpacket end=\"w\"?>";
}

QByteArray AAFReportPDFRenderer::pdfData(const AAFCheckReport& report) const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) throw Failure(RenderError::noContext);
    const auto title = QString::fromUtf8("AAF Report \u2014 ") + QString::fromStdString(report.fileName);
    {
        QPdfWriter writer(&buffer);
        // At 72 dpi one painter unit is one point, the unit of the page constants and the text
        // metrics. Size and margins are set before begin so that they hold for the first page;
        // zero margins let the bands reach the paper's edges.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Point, "A4", QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(title);
        writer.setCreator(reportCreatorTool);
        // This packet replaces the one Qt would generate, so it has to repeat the title and tool
        // set above.
        writer.setDocumentXmpMetadata(xmp(title));
        QPainter painter;
        if (!painter.begin(&writer)) throw Failure(RenderError::noContext);
        painter.setRenderHint(QPainter::Antialiasing);
        const AAFReportHeader header(QString::fromStdString(report.stamp));
        const AAFReportFooter footer;
        auto frame = drawReportPageFrame(painter, header, footer);
        double y = frame.bodyTop;
        int onPage = 0;
        for (const auto& block : AAFReportBlocks::blocks(report)) {
            const double h = block.view->height(contentWidth);
            // With y at 700, a gap of 14 and a block 100 high, 814 passes a footerTop of 802.89
            // and the block moves on. Its gap is kept below the new page's header.
            if (onPage > 0 && y + block.gapBefore + h > frame.footerTop) {
                writer.newPage();
                frame = drawReportPageFrame(painter, header, footer);
                y = frame.bodyTop;
                onPage = 0;
            }
            const double top = y + block.gapBefore;
            block.view->draw(painter, {margin, top}, contentWidth);
            y = top + h;
            ++onPage;
        }
        // Ending the painter writes the closing part of the PDF into bytes, so it must happen
        // before the return.
        painter.end();
    }
    return bytes;
}

} // namespace kadro
