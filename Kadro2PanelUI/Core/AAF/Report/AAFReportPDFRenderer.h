#pragma once
// The check report as an A4 PDF at 72 dpi: the header and footer on every page, the body's blocks
// stacked between them and moved whole to the next page when they do not fit (a block first on its
// page is drawn even when it is taller than the page), text kept as text, and three link areas per page
// (logotype, the footer's two texts) that open the maker's address. Main thread.
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportRendering.h"

#include <stdexcept>

namespace kadro {

class AAFReportPDFRenderer final : public AAFReportRendering {
public:
    enum class RenderError { noContext };
    struct Failure : std::runtime_error {
        explicit Failure(RenderError e) : std::runtime_error("The PDF could not be created."), error(e) {}
        RenderError error;
    };

    static constexpr double pageWidth = 595.28;
    static constexpr double pageHeight = 841.89;
    static constexpr double margin = 36;
    static constexpr double contentWidth = pageWidth - 2 * margin;

    QByteArray pdfData(const AAFCheckReport& report) const override;

    // The document's XMP: its title, the author "Norvi AI" and the creating tool.
    static QByteArray xmp(const QString& title);
};

} // namespace kadro
