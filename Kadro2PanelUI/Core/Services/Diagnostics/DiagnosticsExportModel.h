#pragma once
// The state behind the diagnostics export button: a chosen folder starts one collection on the worker
// pool; the archive is then shown in its folder, or the failure's description becomes the error
// message. Main thread only. The model's going cancels its task: a collection already running cannot be
// stopped part-way, so its archive is still shown, and its result no longer reaches the model.
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Managers/ObservableObject.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kadro {

class DiagnosticsExportModel : public ObservableObject {
public:
    // Blocking: makes the archive in the folder and returns it, or throws (a description in what()).
    using Collect = std::function<std::filesystem::path(const std::filesystem::path& folder)>;
    // Shows the archive once made.
    using Reveal = std::function<void(const std::filesystem::path& archive)>;

    static constexpr const char* buttonTitle = "Export Debug Logs…";
    static constexpr const char* chooserPrompt = "Export";
    static constexpr const char* chooserMessage = "Choose where to save the diagnostics ZIP.";
    static constexpr const char* errorTitle = "Couldn't export debug logs";
    static constexpr const char* errorButton = "OK";

    DiagnosticsExportModel();
    DiagnosticsExportModel(Collect collect, Reveal reveal);
    ~DiagnosticsExportModel() override;

    bool exporting() const { return exporting_; }
    bool canExport() const { return !exporting_; }
    const std::optional<std::string>& errorMessage() const { return errorMessage_; }

    // The folder chooser's answer: none (cancelled) does nothing, as does a second start while one runs.
    void start(const std::optional<std::filesystem::path>& folder);
    // Every way out of the error dialog.
    void dismissError();

private:
    struct Outcome;
    static asio::awaitable<void> exportInto(Collect collect, Reveal reveal, std::weak_ptr<DiagnosticsExportModel*> self,
                                            std::filesystem::path folder);
    void finish(const Outcome& outcome);

    Collect collect_;
    Reveal reveal_;
    bool exporting_ = false;
    std::optional<std::string> errorMessage_;
    std::shared_ptr<DiagnosticsExportModel*> self_; // gone with the model
    TaskHandle task_;
};

} // namespace kadro
