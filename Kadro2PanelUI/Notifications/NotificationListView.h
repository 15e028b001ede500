#pragma once
// The bell's list over its model: rows with their dot, texts and action line, or a custom page in place
// under "All notifications".
#include "Kadro2PanelUI/Notifications/NotificationListModel.h"

#include <QWidget>

#include <memory>

namespace kadro {

class QueuedRefresh;

class NotificationListView final : public QWidget {
public:
    NotificationListView(std::shared_ptr<NotificationListModel> model, QWidget* parent = nullptr);
    ~NotificationListView() override;

    NotificationListModel& model() const { return *model_; }
    // The row widget of a notification, when the list is shown.
    QWidget* row(std::int64_t id) const;

private:
    void rebuild();
    QWidget* makeList();
    QWidget* makePage(const InAppNotification& notification);

    std::shared_ptr<NotificationListModel> model_;
    std::unique_ptr<QueuedRefresh> refresh_;
    QWidget* shown_ = nullptr;
    std::vector<std::int64_t> shownIDs_;
    std::optional<std::int64_t> shownPage_;
};

} // namespace kadro
