#pragma once
// "Export PDF": saves the single AAF's check through its own exporter, and shows the export's state
// (exporting, saved, failed) in its label. Thin over AAFReportExport.
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Views/Analysis/AAFReportExport.h"
#include "NorviEditorEngine/Views/Components/HoverTracking.h"

#include <QAbstractButton>
#include <QVariantAnimation>

#include <functional>
#include <memory>
#include <optional>

namespace kadro {

class AnalysisReportButton final : public norvi::editor::HoverTracking<QAbstractButton> {
public:
    using ReportSource = std::function<std::optional<AAFCheckReport>()>;

    struct Look {
        QString symbol;
        QString text;
        QColor colour;
        bool operator==(const Look&) const = default;
    };
    static Look look(AAFReportExport::State state);

    AnalysisReportButton(std::shared_ptr<AAFReportExport> exporter, ReportSource report, QWidget* parent = nullptr);

    AAFReportExport& exporter() const { return *export_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override;

private:
    void press();

    std::shared_ptr<AAFReportExport> export_;
    ReportSource report_;
    double hover_ = 0;
    QVariantAnimation hoverEase_;
    std::unique_ptr<QueuedRefresh> refresh_;
};

} // namespace kadro
