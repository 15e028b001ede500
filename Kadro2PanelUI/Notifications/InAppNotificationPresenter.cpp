/*
 * Connects the notification store to what is on screen over a content widget's window. Showing the
 * widget starts the launch task once, and activation of the application starts a refresh. Store
 * changes lead to one routine that compares the wanted popup with the card or sheet now open, then
 * closes, replaces or creates as needed. Closing goes the other way: the views dismiss the popup
 * in the store, and the resulting change comes back through the same routine. The store is held by
 * reference and must outlive the presenter and its views.
 */
#include "Kadro2PanelUI/Notifications/InAppNotificationPresenter.h"

#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Notifications/NotificationPageSheet.h"
#include "Kadro2PanelUI/Notifications/NotificationPopupOverlay.h"
#include "Kadro2PanelUI/Platform/ApplicationActivation.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include "KadroShared/Core/Async/MainExecutor.h"

#include <QEvent>
#include <QWidget>

namespace kadro {

// The caller must not delete the result; the content widget, as its QObject parent, does that.
InAppNotificationPresenter* InAppNotificationPresenter::apply(QWidget& content,
                                                              InAppNotificationsManaging& store,
                                                              bool canPresentPopup, OpenLink onOpenLink,
                                                              std::shared_ptr<Clock> clock,
                                                              bool showsCustomPopupsBig) {
    return new InAppNotificationPresenter(content, store, canPresentPopup, std::move(onOpenLink),
                                          std::move(clock), showsCustomPopupsBig);
}

// Takes the store's current notification as the starting point, so only a later difference is
// reported to the model as a change.
InAppNotificationPresenter::InAppNotificationPresenter(QWidget& content, InAppNotificationsManaging& store,
                                                       bool canPresentPopup, OpenLink onOpenLink,
                                                       std::shared_ptr<Clock> clock,
                                                       bool showsCustomPopupsBig)
    : QObject(&content), content_(content),
      model_(store, std::move(clock), canPresentPopup, showsCustomPopupsBig),
      onOpenLink_(std::move(onOpenLink)), lastCurrent_(store.current()) {
    content.installEventFilter(this);
    refresh_ = std::make_unique<QueuedRefresh>(store, this, [this] { storeChanged(); });
    ApplicationActivation::onActivation(
        this, [this] { spawn(MainExecutor::get(), model_.becameActive(), "notification refresh"); });
    // Content already on screen may send no further show event, so the launch starts here, and the
    // flag keeps a later show from starting a second one.
    if (content.isVisible()) {
        launched_ = true;
        launch_ = spawn(MainExecutor::get(), model_.launch(), "notification launch");
    }
    showPopup();
}

// The launch task works on `model_`, so it is cancelled before the members go. The card and the
// sheet are tied to the window, not to the content, and need deleting here; their pointers are
// null if they are already gone.
InAppNotificationPresenter::~InAppNotificationPresenter() {
    launch_.cancel();
    if (overlay_) delete overlay_.data();
    if (sheet_) delete sheet_.data();
}

bool InAppNotificationPresenter::eventFilter(QObject* watched, QEvent* event) {
    // The exchange runs only for a show event of the content, so other events leave the flag alone
    // and just the first show launches.
    if (watched == &content_ && event->type() == QEvent::Show && !std::exchange(launched_, true))
        launch_ = spawn(MainExecutor::get(), model_.launch(), "notification launch");
    return false;
}

// The model hears of a change only when the current notification differs by value, but the popup
// is checked each time, since it can change on its own.
void InAppNotificationPresenter::storeChanged() {
    auto current = model_.store().current();
    if (current != lastCurrent_) {
        lastCurrent_ = std::move(current);
        model_.currentChanged();
    }
    showPopup();
}

void InAppNotificationPresenter::showPopup() {
    auto& store = model_.store();
    model_.presentedPopupChanged();
    const auto overlayPopup = model_.overlayPopup();
    // A card for another notification is told to leave and its pointer is cleared, so the
    // replacement can be created in this same call.
    if (overlay_ && (!overlayPopup || overlay_->notification() != *overlayPopup)) {
        overlay_->leave(norvi::editor::ReduceMotion::isOn());
        overlay_ = nullptr;
    }
    if (overlayPopup && !overlay_)
        overlay_ = new NotificationPopupOverlay(
            *content_.window(), *overlayPopup, [&store] { store.dismissPopup(); }, onOpenLink_,
            norvi::editor::ReduceMotion::isOn());

    const auto sheetPopup = model_.sheetPopup();
    if (sheet_ && (!sheetPopup || sheet_->notification() != *sheetPopup)) sheet_->close();
    if (sheetPopup && !sheet_) {
        // The link callback uses `this`; the destructor deletes an open sheet, so the callback
        // does not outlive the presenter.
        sheet_ = new NotificationPageSheet(
            *sheetPopup,
            [this, &store](const QUrl& url) {
                // The popup is dismissed before the link is handed on, so the store is up to date
                // when the link handler runs.
                store.dismissPopup();
                onOpenLink_(url);
            },
            [&store] { store.dismissPopup(); }, content_.window());
        // Closing deletes the sheet, which turns `sheet_` null and lets a later popup open a new
        // one.
        sheet_->setAttribute(Qt::WA_DeleteOnClose);
        sheet_->open();
    }
}

} // namespace kadro
