#pragma once
// "Export Debug Logs…" with a spinner while the collector runs, and the error card when it fails. Thin
// over DiagnosticsExportModel; the folder chooser is a QFileDialog (replaceable for tests).
#include "Kadro2PanelUI/Components/Support/PresentationFlag.h"
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Core/Services/Diagnostics/DiagnosticsExportModel.h"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QProgressBar;
namespace kadro { class KadroDialogModifier; }
class QPushButton;

namespace kadro {

class PanelDiagnosticsExportButton final : public QWidget {
public:
    // The chosen folder, or none when the user cancelled.
    using FolderChooser = std::function<std::optional<std::filesystem::path>(QWidget* parent)>;

    explicit PanelDiagnosticsExportButton(std::shared_ptr<DiagnosticsExportModel> model = nullptr,
                                          QWidget* parent = nullptr);
    ~PanelDiagnosticsExportButton() override;

    void setFolderChooser(FolderChooser chooser) { chooser_ = std::move(chooser); }
    static std::optional<std::filesystem::path> chooseFolder(QWidget* parent);

    DiagnosticsExportModel& model() const { return *model_; }
    QPushButton* button() const { return button_; }
    bool isSpinning() const;

private:
    void refresh();

    std::shared_ptr<DiagnosticsExportModel> model_;
    FolderChooser chooser_ = &chooseFolder;
    QPushButton* button_;
    QProgressBar* spinner_;
    PresentationFlag errorShown_;
    QPointer<KadroDialogModifier> errorCard_;
    std::unique_ptr<QueuedRefresh> modelRefresh_;
    std::unique_ptr<QueuedRefresh> flagRefresh_;
};

} // namespace kadro
