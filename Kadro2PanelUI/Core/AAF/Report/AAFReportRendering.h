#pragma once
// Turns a check report into the bytes of a PDF; the composition root holds the one renderer.
#include "Kadro2PanelUI/Core/AAF/Report/AAFCheckReport.h"

#include <QByteArray>

namespace kadro {

class AAFReportRendering {
public:
    virtual ~AAFReportRendering() = default;
    // Throws when no PDF could be made.
    virtual QByteArray pdfData(const AAFCheckReport& report) const = 0;
};

} // namespace kadro
