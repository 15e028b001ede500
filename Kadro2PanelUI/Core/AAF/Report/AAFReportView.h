#pragma once
// One piece of a report page: it takes the width it is offered, reports its height there and draws
// there, with its top-left corner at a point (one unit is one point, y grows downwards).
#include <QPainter>
#include <QPointF>

namespace kadro {

class AAFReportView {
public:
    virtual ~AAFReportView() = default;
    virtual double height(double width) const = 0;
    virtual void draw(QPainter& painter, QPointF topLeft, double width) const = 0;
};

} // namespace kadro
