/*
 * Runs a report export as one coroutine and publishes its progress as a state. exportReport gets
 * the bytes from the renderer, a path from the destination function and then calls the write
 * function; the file dialog and atomic write defined here are the defaults for those two. A
 * cancelled dialog returns straight to idle, while success and failure stay visible for the revert
 * delay.
 */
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

// A folder that is gone leaves the panel where it would open by default.
void AAFReportExport::prepareSavePanel(QFileDialog& panel, const std::filesystem::path& suggested) {
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setNameFilter("PDF (*.pdf)");
    panel.setDefaultSuffix("pdf");
    std::error_code error;
    // The error_code overload makes an unreachable folder count as missing instead of throwing.
    if (const auto folder = suggested.parent_path(); !folder.empty() && std::filesystem::is_directory(folder, error))
        panel.setDirectory(QString::fromStdString(folder.string()));
    panel.selectFile(QString::fromStdString(suggested.filename().string()));
}

std::optional<std::filesystem::path> AAFReportExport::askForDestination(const std::filesystem::path& suggested) {
    QFileDialog panel(nullptr, "Save AAF report");
    prepareSavePanel(panel, suggested);
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return std::nullopt;
    return std::filesystem::path(panel.selectedFiles().front().toStdString());
}

void AAFReportExport::writeAtomically(const QByteArray& bytes, const std::filesystem::path& to) {
    AtomicFile file(to);
    file.append(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    // An exception from append skips the commit, and exportReport reports it as a failure.
    file.commit();
}

asio::awaitable<void> AAFReportExport::exportReport(AAFCheckReport report) {
    if (state_ == State::exporting) co_return;
    // Keeps this object alive until the coroutine ends, even if its owner lets go during the
    // delay; it must already be held by a shared_ptr.
    auto self = shared_from_this();
    // Set before the dialog opens, because the dialog runs its own event loop and a second request
    // could arrive there.
    setState(State::exporting);
    try {
        const auto bytes = renderer_->pdfData(report);
        const auto url = destination_(report.suggestedPath());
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
    // C++ does not allow co_await inside a catch block, so the wait comes after it and serves both
    // outcomes.
    co_await clock_->sleep(revertDelay_);
    setState(State::idle);
}

} // namespace kadro
