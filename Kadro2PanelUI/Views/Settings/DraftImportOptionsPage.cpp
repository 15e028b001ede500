/*
 * Feeds the model's draft to the options page and writes each edit back, redrawing from the draft
 * after either side changes.
 */
#include "Kadro2PanelUI/Views/Settings/DraftImportOptionsPage.h"

#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPanelModel.h"

namespace kadro {

// The base reads `model` before `model_` takes it over: bases are initialised before members.
DraftImportOptionsPage::DraftImportOptionsPage(std::shared_ptr<SettingsPanelModel> model, QWidget* parent)
    : ImportOptionsPage(model->draft(), model->isFromAAF(),
                        [this, weak = std::weak_ptr(model)](const ImportSettings& edited) {
                            auto m = weak.lock();
                            if (!m) return;
                            m->setDraft(edited);
                            show(m->draft(), m->isFromAAF()); // the next change starts from this one
                        },
                        parent),
      model_(std::move(model)) {
    // Has to use `model_`, since `model` is empty after the move.
    refresh_ = std::make_unique<QueuedRefresh>(*model_, this, [this] { show(model_->draft(), model_->isFromAAF()); });
}

DraftImportOptionsPage::~DraftImportOptionsPage() = default;

} // namespace kadro
