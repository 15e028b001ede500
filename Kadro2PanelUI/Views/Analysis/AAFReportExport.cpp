#include "Kadro2PanelUI/Views/Analysis/AAFReportExport.h"

#include "KadroShared/Core/Utils/AtomicFile.h"
#include "KadroShared/Core/Utils/Log.h"

#include <QFileDialog>

namespace kadro {

AAFReportExport::AAFReportExport(std::shared_ptr<const AAFReportRendering> renderer, std::shared_ptr<Clock> clock,
                                 Destination destination, Write write, Duration revertDelay)
    : renderer_(std::move(renderer)), clock_(std::move(clock)), destination_(std::move(destination)),
      write_(std::move(write)), revertDelay_(revertDelay) {}

void AAFReportExport::setState(State state) {
    objectWillChange();
    state_ = state;
}

std::optional<std::filesystem::path> AAFReportExport::askForDestination(const std::string& suggestedName) {
    QFileDialog panel(nullptr, "Save AAF report");
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setNameFilter("PDF (*.pdf)");
    panel.setDefaultSuffix("pdf");
    panel.selectFile(QString::fromStdString(suggestedName));
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(panel.selectedFiles().front().toStdString());
}

void AAFReportExport::writeAtomically(const QByteArray& bytes, const std::filesystem::path& to) {
    AtomicFile file(to);
    file.append(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    file.commit();
}

asio::awaitable<void> AAFReportExport::exportReport(AAFCheckReport report) {
    if (state_ == State::exporting) co_return;
    auto self = shared_from_this();
    setState(State::exporting);
    try {
        const auto bytes = renderer_->pdfData(report);
        const auto url = destination_(report.suggestedName);
        if (!url) {
            setState(State::idle);
            co_return;
        }
        write_(bytes, *url);
        Log::aaf().info("[AafCheck] PDF report saved: " + url->filename().string());
        setState(State::saved);
    } catch (const std::exception& e) {
        Log::aaf().error(std::string("[AafCheck] PDF export failed: ") + e.what());
        setState(State::failed);
    }
    co_await clock_->sleep(revertDelay_);
    setState(State::idle);
}

} // namespace kadro
