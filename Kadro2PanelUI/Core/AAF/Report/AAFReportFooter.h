#pragma once
// The band at the bottom of every report page: the maker's name and product line on the left, its web
// domain on the right.
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportView.h"

namespace kadro {

class AAFReportFooter final : public AAFReportView {
public:
    static constexpr double width = 595.28;
    static constexpr double textSize = 8.5;

    // The widths of the left and right texts, rounded up to whole points: where the links lie.
    static double leftTextWidth();
    static double rightTextWidth();
    // The height of the footer font's line, rounded up.
    static double lineHeight();

    double height(double width) const override;
    void draw(QPainter& painter, QPointF topLeft, double width) const override;
};

} // namespace kadro
