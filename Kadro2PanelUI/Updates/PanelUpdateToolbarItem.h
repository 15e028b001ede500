#pragma once
// The toolbar's update button: shown while a newer release is available, with the notification-orange
// badge; it opens the release's card in a popover.
#include "Kadro2PanelUI/Components/Buttons/SymbolButton.h"
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Updates/PanelUpdateStore.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace kadro {

class PanelPopover;
class PanelUpdateCard;

class PanelUpdateToolbarItem final : public SymbolButton {
public:
    using Download = std::function<void(const PanelUpdate&)>;

    PanelUpdateToolbarItem(PanelUpdateStore& store, QString displayName, Download onDownload,
                           QWidget* parent = nullptr);
    ~PanelUpdateToolbarItem() override;

    bool isShowingPopover() const { return isShowingPopover_; }
    PanelUpdateCard* card() const { return card_; }

private:
    void refresh();
    void setShowingPopover(bool showing);

    PanelUpdateStore& store_;
    QString displayName_;
    Download onDownload_;
    bool isShowingPopover_ = false;
    QPointer<PanelPopover> popover_;
    PanelUpdateCard* card_ = nullptr; // inside the open popover
    std::unique_ptr<QueuedRefresh> refresh_;
};

} // namespace kadro
