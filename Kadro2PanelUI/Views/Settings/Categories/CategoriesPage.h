#pragma once
// The categories page of the settings window: the session template in force with its two actions, the
// category table, and the naming and colour styles. Keeps no state of its own: it shows the settings
// model and edits its draft. Any template failure of the model shows here, in the "Template" dialog.
#include "Kadro2PanelUI/Components/Support/PresentationFlag.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPane.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <string>

class QAbstractButton;
class QComboBox;
class QLabel;

namespace kadro {

class CategoryTable;
class KadroDialogModifier;
class QueuedRefresh;
class SettingsFormSection;
class SettingsPanelModel;

class CategoriesPage final : public SettingsPane {
public:
    static constexpr const char* footnoteText =
        "To return to the default template, open General and click Restore All Settings.";
    static constexpr int templateNameWidth = 130;

    explicit CategoriesPage(std::shared_ptr<SettingsPanelModel> model, QWidget* parent = nullptr);
    ~CategoriesPage() override;

    // "Dialogue Mix.ptxt" → "Dialogue Mix": every ".ptxt", then every ".ptx", removed from the last component.
    static std::string templateDisplayName(const std::string& path);

    CategoryTable* table() const { return table_; }
    QAbstractButton* factoryButton() const { return factory_; }
    QLabel* templateName() const { return templateName_; }
    QAbstractButton* useCurrentButton() const { return useCurrent_; }
    QWidget* readingIndicator() const { return reading_; }
    SettingsFormSection* templateSection() const { return templateSection_; }
    QComboBox* namingPicker() const { return naming_; }
    QComboBox* colorPicker() const { return colors_; }
    bool isShowingTemplateError() const { return errorShown_.isPresented(); }
    // The message of the last "Template" dialog shown.
    const QString& shownTemplateError() const { return shownError_; }

private:
    QWidget* makeTemplateControl();
    QComboBox* makePicker(const QString& label, const std::vector<std::pair<QString, int>>& entries);
    void chooseTemplate();
    void refresh();
    void showFootnote();
    void showTemplateError();

    std::shared_ptr<SettingsPanelModel> model_;
    SettingsFormSection* templateSection_ = nullptr;
    QAbstractButton* factory_ = nullptr;
    QLabel* templateName_ = nullptr;
    QAbstractButton* useCurrent_ = nullptr;
    QWidget* reading_ = nullptr;
    CategoryTable* table_ = nullptr;
    QComboBox* naming_ = nullptr;
    QComboBox* colors_ = nullptr;
    std::optional<std::string> shownDownloadMessage_;
    PresentationFlag errorShown_;
    QString shownError_;
    QPointer<KadroDialogModifier> errorDialog_;
    std::unique_ptr<QueuedRefresh> refresh_;
    std::unique_ptr<QueuedRefresh> errorRefresh_;
};

} // namespace kadro
