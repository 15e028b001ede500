#pragma once
// The toolbar's bell over its model: a badge while something is unread, a popover with the list (or the
// one untitled page), and custom pages big in a sheet.
#include "Kadro2PanelUI/Components/Buttons/SymbolButton.h"
#include "Kadro2PanelUI/Components/Popover/PanelPopover.h"
#include "Kadro2PanelUI/Notifications/NotificationBellModel.h"
#include "Kadro2PanelUI/Notifications/NotificationPageSheet.h"

#include <QPointer>

#include <memory>

namespace kadro {

class NotificationListModel;
class QueuedRefresh;

class NotificationBellButton final : public SymbolButton {
public:
    NotificationBellButton(InAppNotificationsManaging& store,
                           NotificationBellModel::AvailableSize availableSize,
                           NotificationBellModel::OpenLink onOpenLink, bool opensPagesBig,
                           QWidget* parent = nullptr);
    ~NotificationBellButton() override;

    NotificationBellModel& model() const { return *model_; }
    PanelPopover* popover() const { return popover_; }
    NotificationPageSheet* sheet() const { return sheet_; }
    // The available size of the key window's content, 358 × 780 without one.
    static QSizeF keyWindowSize();

private:
    void refresh();
    void fillPopover();

    std::shared_ptr<NotificationBellModel> model_;
    std::shared_ptr<NotificationListModel> list_;
    std::unique_ptr<QueuedRefresh> storeRefresh_;
    std::unique_ptr<QueuedRefresh> modelRefresh_;
    QPointer<PanelPopover> popover_;
    QPointer<NotificationPageSheet> sheet_;
};

} // namespace kadro
