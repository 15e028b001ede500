#pragma once
// The black band at the top of every report page: the logotype (or the wordmark without it) and the
// "AAF REPORT" mark over the report's date.
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportView.h"

#include <QImage>
#include <QString>

#include <optional>

namespace kadro {

class AAFReportHeader final : public AAFReportView {
public:
    static constexpr double width = 595.28;
    static constexpr double logoWidth = 97.7;
    static constexpr double logoHeight = 30;

    explicit AAFReportHeader(QString stamp);

    double height(double width) const override;
    void draw(QPainter& painter, QPointF topLeft, double width) const override;

private:
    double stackHeight() const;

    QString stamp_;
    std::optional<QImage> logotype_;
};

} // namespace kadro
