#pragma once
// The import options page over the settings model's draft: changes go to the draft, and the page follows
// the model's change notices.
#include "Kadro2PanelUI/Views/Settings/ImportOptionsPage.h"

#include <memory>

namespace kadro {

class QueuedRefresh;
class SettingsPanelModel;

class DraftImportOptionsPage final : public ImportOptionsPage {
public:
    explicit DraftImportOptionsPage(std::shared_ptr<SettingsPanelModel> model, QWidget* parent = nullptr);
    ~DraftImportOptionsPage() override;

private:
    std::shared_ptr<SettingsPanelModel> model_;
    std::unique_ptr<QueuedRefresh> refresh_;
};

} // namespace kadro
