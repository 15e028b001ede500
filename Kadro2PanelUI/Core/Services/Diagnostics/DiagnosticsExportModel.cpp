#include "Kadro2PanelUI/Core/Services/Diagnostics/DiagnosticsExportModel.h"

#include "Kadro2PanelUI/Core/Services/Diagnostics/DiagnosticsCollector.h"
#include "Kadro2PanelUI/Shell/DesktopHandOff.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <exception>
#include <thread>

namespace kadro {

struct DiagnosticsExportModel::Outcome {
    std::optional<std::filesystem::path> archive;
    std::string failure;
};

DiagnosticsExportModel::DiagnosticsExportModel()
    : DiagnosticsExportModel([](const std::filesystem::path& folder) { return DiagnosticsCollector::collect(folder); },
                             [](const std::filesystem::path& archive) { DesktopHandOff::reveal(archive); }) {}

DiagnosticsExportModel::DiagnosticsExportModel(Collect collect, Reveal reveal)
    : collect_(std::move(collect)), reveal_(std::move(reveal)),
      self_(std::make_shared<DiagnosticsExportModel*>(this)) {}

DiagnosticsExportModel::~DiagnosticsExportModel() { *self_ = nullptr; }

void DiagnosticsExportModel::start(const std::optional<std::filesystem::path>& folder) {
    if (!folder || exporting_) return;
    objectWillChange();
    exporting_ = true;

    // The collector may block for as long as it runs: a thread of its own, its answer posted back.
    std::thread([collect = collect_, reveal = reveal_, self = self_, folder = *folder] {
        Outcome outcome;
        try {
            outcome.archive = collect(folder);
        } catch (const std::exception& error) {
            outcome.failure = error.what();
        }
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) return; // the host is quitting
        QMetaObject::invokeMethod(
            application,
            [reveal, self, outcome] {
                if (outcome.archive) reveal(*outcome.archive);
                if (*self) (*self)->finish(outcome);
            },
            Qt::QueuedConnection);
    }).detach();
}

void DiagnosticsExportModel::finish(const Outcome& outcome) {
    objectWillChange();
    if (!outcome.archive) errorMessage_ = outcome.failure;
    exporting_ = false;
}

void DiagnosticsExportModel::dismissError() {
    if (!errorMessage_) return;
    objectWillChange();
    errorMessage_.reset();
}

} // namespace kadro
