/*
 * Runs one export at a time: start marks the model busy and spawns exportInto, which collects on
 * the worker pool, reveals the archive and hands the outcome to finish. The coroutine is static
 * and works on its own copies of the callbacks and a weak pointer, so it can outlive the model;
 * finish is reached only while the model exists.
 */
#include "Kadro2PanelUI/Core/Services/Diagnostics/DiagnosticsExportModel.h"

#include "Kadro2PanelUI/Core/Services/Diagnostics/DiagnosticsCollector.h"
#include "Kadro2PanelUI/Platform/DesktopHandOff.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Utils/WorkerPool.h"

#include <exception>

namespace kadro {

// An empty `archive` marks failure; `failure` then holds the exception's text.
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

DiagnosticsExportModel::~DiagnosticsExportModel() { task_.cancel(); }

void DiagnosticsExportModel::start(const std::optional<std::filesystem::path>& folder) {
    if (!folder || exporting_) return;
    // Observers are told before the state changes, here and in the other methods that change it.
    objectWillChange();
    exporting_ = true;

    task_ = spawn(MainExecutor::get(), exportInto(collect_, reveal_, self_, *folder), "diagnostics export");
}

// The collector may block for as long as it runs: it runs on the worker pool, the answer comes back here.
asio::awaitable<void> DiagnosticsExportModel::exportInto(Collect collect, Reveal reveal,
                                                         std::weak_ptr<DiagnosticsExportModel*> self,
                                                         std::filesystem::path folder) {
    // The references are to this coroutine's parameters, which stay in its frame while it waits
    // for the worker.
    auto collecting = runOn(WorkerPool::shared(), [&collect, &folder] {
        Outcome outcome;
        try {
            outcome.archive = collect(folder);
        } catch (const std::exception& error) {
            outcome.failure = error.what();
        }
        return outcome;
    });
    const Outcome outcome = co_await std::move(collecting);
    // Revealing uses the copied callback and comes before the model check, so it does not depend
    // on the model.
    if (outcome.archive) reveal(*outcome.archive);
    if (const auto model = self.lock()) (*model)->finish(outcome);
}

void DiagnosticsExportModel::finish(const Outcome& outcome) {
    objectWillChange();
    if (!outcome.archive) errorMessage_ = outcome.failure;
    // Clearing the flag is what lets start accept another folder, after a failure as well.
    exporting_ = false;
}

void DiagnosticsExportModel::dismissError() {
    if (!errorMessage_) return;
    objectWillChange();
    errorMessage_.reset();
}

} // namespace kadro
