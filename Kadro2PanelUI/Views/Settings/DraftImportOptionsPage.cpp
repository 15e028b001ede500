#include "Kadro2PanelUI/Views/Settings/DraftImportOptionsPage.h"

#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPanelModel.h"

namespace kadro {

DraftImportOptionsPage::DraftImportOptionsPage(std::shared_ptr<SettingsPanelModel> model, QWidget* parent)
    : ImportOptionsPage(model->draft(), model->isFromAAF(),
                        [weak = std::weak_ptr(model)](const ImportSettings& edited) {
                            if (auto m = weak.lock()) m->setDraft(edited);
                        },
                        parent),
      model_(std::move(model)) {
    refresh_ = std::make_unique<QueuedRefresh>(*model_, this, [this] { show(model_->draft(), model_->isFromAAF()); });
}

DraftImportOptionsPage::~DraftImportOptionsPage() = default;

} // namespace kadro
