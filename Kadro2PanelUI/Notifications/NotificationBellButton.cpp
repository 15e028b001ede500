/*
 * Draws the bell from its model and keeps the popover and the page sheet in step with it. A press
 * or a callback changes only the model or the store; their change notices lead back to refresh(),
 * which compares the wanted state with the widgets and opens, fills or closes them. The callbacks
 * handed to the popover, list and sheet hold the model by shared pointer, so it lives as long as
 * they do.
 */
#include "Kadro2PanelUI/Notifications/NotificationBellButton.h"

#include "Kadro2PanelUI/Components/Popover/PanelPopover.h"
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Notifications/NotificationContentView.h"
#include "Kadro2PanelUI/Notifications/NotificationListView.h"
#include "Kadro2PanelUI/Notifications/NotificationPageSheet.h"
#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QApplication>

namespace kadro {

QSizeF NotificationBellButton::keyWindowSize() {
    if (const QWidget* window = QApplication::activeWindow()) return window->contentsRect().size();
    return {358, 780};
}

NotificationBellButton::NotificationBellButton(InAppNotificationsManaging& store,
                                               NotificationBellModel::AvailableSize availableSize,
                                               NotificationBellModel::OpenLink onOpenLink, bool opensPagesBig,
                                               QWidget* parent)
    : SymbolButton("bell", 15, parent),
      model_(std::make_shared<NotificationBellModel>(store, std::move(availableSize), std::move(onOpenLink),
                                                     opensPagesBig)) {
    setToolTip("What's new");
    connect(this, &QAbstractButton::clicked, this, [this] { model_->press(); });
    // Store and model both announce a change before making it, so refresh() has to run after the
    // notice, or it would read the old state.
    storeRefresh_ = std::make_unique<QueuedRefresh>(store, this, [this] { refresh(); });
    modelRefresh_ = std::make_unique<QueuedRefresh>(*model_, this, [this] { refresh(); });
    refresh();
}

NotificationBellButton::~NotificationBellButton() {
    // The sheet's parent is the window, not this button, so it would outlive the button. The
    // pointer is null if the sheet has already deleted itself.
    if (sheet_) delete sheet_.data();
}

void NotificationBellButton::refresh() {
    setEnabled(model_->isEnabled());
    setBadge(model_->showsBadge() ? std::optional(PanelColors::accent()) : std::nullopt);
    setAccessibleName(model_->accessibleName());

    if (model_->isShowingPopover()) {
        if (!popover_) popover_ = new PanelPopover(*this, [model = model_] { model->popoverClosed(); });
        // Filled before it opens, and again on each refresh while it is showing.
        fillPopover();
        if (!popover_->isVisible()) popover_->open();
    } else if (popover_ && popover_->isVisible()) {
        popover_->hide();
    }

    // A sheet that is already up stays as it is; sheet_ turns null once the closed sheet is
    // deleted, and only then can another be made.
    if (model_->bigPage() && !sheet_) {
        sheet_ = new NotificationPageSheet(
            *model_->bigPage(), [model = model_](const QUrl& url) { model->openLinkFromPage(url); },
            [model = model_] { model->closePage(); }, window());
        sheet_->setAttribute(Qt::WA_DeleteOnClose);
        sheet_->open();
    } else if (!model_->bigPage() && sheet_) {
        sheet_->close();
    }
}

// The list keeps its model (and so a page opened in place) while the popover stays open.
void NotificationBellButton::fillPopover() {
    const auto content = model_->popoverContent();
    if (content == NotificationBellModel::PopoverContent::list) {
        // The list is reused only while its model exists and its view is still what the popover
        // holds; otherwise both are built anew.
        const bool fresh =
            !list_ || !popover_->content() || !dynamic_cast<NotificationListView*>(popover_->content());
        if (fresh) {
            std::optional<NotificationListModel::OpenPage> openPage;
            // Stays empty when pages do not open big, which leaves the list without a handler for
            // them.
            if (model_->opensPagesBig())
                openPage = [model = model_](const InAppNotification& n) { model->openPage(n); };
            list_ = std::make_shared<NotificationListModel>(
                model_->seenBeforeOpening(), model_->space(),
                [model = model_](const QUrl& url) { model->openLink(url); }, openPage,
                [model = model_](const InAppNotification& n) { model->remove(n); });
            list_->setNotifications(model_->listed());
            popover_->setContent(new NotificationListView(list_));
        } else {
            list_->setNotifications(model_->listed());
        }
        return;
    }
    // Dropped so that the next switch to the list starts with a new model.
    list_.reset();
    if (content == NotificationBellModel::PopoverContent::content) {
        const auto* shown = dynamic_cast<NotificationContentView*>(popover_->content());
        // An unchanged page is left in place, so a refresh does not rebuild it. The dereference
        // holds because popoverContent() answers content only when current() has a value.
        if (shown && shown->notification() == *model_->store().current()) return;
        popover_->setContent(new NotificationContentView(
            *model_->store().current(), NotificationContentView::Placement::popover, model_->space(),
            [model = model_](const QUrl& url) { model->openLink(url); }));
    } else {
        popover_->setContent(nullptr);
    }
}

} // namespace kadro
