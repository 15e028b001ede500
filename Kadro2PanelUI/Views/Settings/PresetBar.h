#pragma once
// The strip under the categories and import-options pages: settings save themselves, and one menu applies,
// saves and deletes presets and writes the draft into a settings file or reads one back. Works only
// through the settings model; the file panels are the chooser it is given.
#include "Kadro2PanelUI/Components/Support/PresentationFlag.h"

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace kadro {

class ChromeButton;
class KadroDialogModifier;
class QueuedRefresh;
class SavePresetSheet;
class SettingsPanelModel;

class PresetBar final : public QWidget {
public:
    // The file panels: each answers the chosen location, or none when the user cancelled.
    struct FileChooser {
        std::function<std::optional<std::filesystem::path>(QWidget* parent)> exportLocation;
        std::function<std::optional<std::filesystem::path>(QWidget* parent)> importLocation;

        // Modal file dialogs titled "Export settings" and "Load settings", for ".kadro" files.
        static FileChooser dialogs();
    };

    static constexpr const char* importFailureTitle = "Import from file";
    static constexpr const char* importFailureMessage = "This file holds no Kadro settings.";
    static constexpr const char* exportFailureTitle = "Export to file";
    static constexpr const char* exportFailurePrefix = "Couldn't write the settings file: ";

    PresetBar(std::shared_ptr<SettingsPanelModel> model, FileChooser chooser, QWidget* parent = nullptr);
    ~PresetBar() override;

    ChromeButton* menuButton() const { return button_; }
    // The menu as it is now; rebuilt from the model each time it opens.
    QMenu* menu() const { return menu_; }
    void rebuildMenu();
    SavePresetSheet* sheet() const;
    bool isSaving() const { return isSaving_.isPresented(); }
    bool isShowingImportFailure() const { return importFailed_.isPresented(); }
    bool isShowingExportFailure() const { return exportFailed_.isPresented(); }

    void exportToFile();
    void importFromFile();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void showSheet();

    std::shared_ptr<SettingsPanelModel> model_;
    FileChooser chooser_;
    ChromeButton* button_;
    QMenu* menu_;
    PresentationFlag isSaving_;
    PresentationFlag importFailed_;
    PresentationFlag exportFailed_;
    QPointer<SavePresetSheet> sheet_;
    KadroDialogModifier* importDialog_;
    QPointer<KadroDialogModifier> exportDialog_;
    std::unique_ptr<QueuedRefresh> modelRefresh_;
    std::unique_ptr<QueuedRefresh> savingRefresh_;
};

} // namespace kadro
