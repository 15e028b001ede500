// The notification bell, its list, a page in place and a popup over a window with its title row.
#include "Kadro2PanelUI/Notifications/FixtureInAppNotificationsService.h"
#include "Kadro2PanelUI/Notifications/NotificationBellButton.h"
#include "Kadro2PanelUI/Notifications/NotificationListView.h"
#include "Kadro2PanelUI/Notifications/NotificationPopupOverlay.h"
#include "Kadro2PanelUI/Notifications/StaticNotificationStore.h"
#include "Kadro2PanelUI/Notifications/TitlebarVeil.h"
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace kadro {
namespace notification_states {

using Fixture = FixtureInAppNotificationsService::Fixture;

// The button is given `store` by reference and the holder does not own it, so the caller has to
// keep the store alive as long as the widget. bells() does so by tying each store to the canvas
// sheet.
QWidget* bell(StaticNotificationStore& store) {
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(new NotificationBellButton(
        store, [] { return QSizeF(358, 780); }, [](const QUrl&) {}, true));
    // The stretch takes the spare width, so the button stays at the left instead of being spread
    // over the row.
    layout->addStretch(1);
    return holder;
}

std::unique_ptr<QWidget> bells() {
    RenderCanvas canvas(240);
    auto list = FixtureInAppNotificationsService::notifications(Fixture::several);
    // The same list goes into two stores and only the number differs: 9014 gives the idle bell,
    // while 9004 leaves newer entries unread. The third store is made without a list, which
    // disables its bell.
    auto& idle = keepWith(canvas.sheet(), std::make_shared<StaticNotificationStore>(list, 9014));
    auto& unread = keepWith(canvas.sheet(), std::make_shared<StaticNotificationStore>(list, 9004));
    auto& empty = keepWith(canvas.sheet(), std::make_shared<StaticNotificationStore>());
    return canvas.add("Idle", bell(idle))
        .add("Unread", bell(unread))
        .add("No notifications (disabled)", bell(empty))
        .take();
}

// `opensPagesBig` decides whether the model gets an OpenPage callback. With one, opening a page is
// handed to the callback, which does nothing here; with none, the model shows the page in place,
// as pageInPlace() needs.
std::shared_ptr<NotificationListModel> listModel(bool opensPagesBig) {
    std::optional<NotificationListModel::OpenPage> openPage;
    if (opensPagesBig) openPage = [](const InAppNotification&) {};
    auto model = std::make_shared<NotificationListModel>(
        9004, QSizeF(326, 660), [](const QUrl&) {}, openPage, [](const InAppNotification&) {});
    model->setNotifications(FixtureInAppNotificationsService::notifications(Fixture::several));
    return model;
}

std::unique_ptr<QWidget> list() {
    auto model = listModel(true);
    // The hover is set on the model, with no real pointer involved, so the row is already
    // highlighted when the view is built over it.
    model->pointerEntered(9012);
    RenderCanvas canvas;
    return canvas
        .add("Unread above 9004; the custom row 9012 under the pointer", new NotificationListView(model))
        .take();
}

std::unique_ptr<QWidget> pageInPlace() {
    auto model = listModel(false);
    // Index 2 is the third entry of the `several` fixture and has to stay the Markdown page the
    // caption names. Reordering or shortening that fixture changes or breaks this state.
    model->open(FixtureInAppNotificationsService::notifications(Fixture::several)[2]);
    RenderCanvas canvas;
    return canvas
        .add("A Markdown page opened in place (web content draws blank offscreen)",
             new NotificationListView(model))
        .take();
}

// A host window as the stand-in draws it: a title row with its three buttons, a toolbar, the panel.
std::unique_ptr<QWidget> hostWindow() {
    auto window = std::make_unique<QWidget>();
    window->resize(420, 620);
    window->setPalette(PanelColors::darkPalette());
    window->setAutoFillBackground(true);
    // Constructed with the window, the layout installs itself as window->layout(), which
    // putUpPopup() relies on.
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* row = new QWidget(window.get());
    row->setFixedHeight(28);
    auto* buttons = new QWidget(row);
    auto* buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(10, 0, 0, 0);
    for (const char* name :
         {TitlebarVeil::closeButtonName, TitlebarVeil::minimiseButtonName, TitlebarVeil::zoomButtonName}) {
        auto* button = new QPushButton(buttons);
        button->setObjectName(name);
        button->setFixedSize(12, 12);
        // The separate :disabled rule turns a disabled button grey, so the picture shows whether
        // the title row's buttons are blocked.
        button->setStyleSheet("QPushButton { border-radius: 6px; background: #ff5f57; } QPushButton:disabled "
                              "{ background: #666; }");
        buttonsLayout->addWidget(button);
    }
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(buttons);
    auto* title = new QLabel("Kadro Panel", row);
    PanelColors::setTextColour(*title, PanelColors::secondaryInk());
    rowLayout->addWidget(title, 1, Qt::AlignCenter);
    // Room on the right against the button group on the left, which takes at least 46 pixels (a
    // margin of 10 and three buttons of 12), so the centred title sits near the middle of the row.
    rowLayout->addSpacing(60);
    layout->addWidget(row);
    auto* toolbar = new QToolBar(window.get());
    toolbar->addAction("Settings");
    layout->addWidget(toolbar);
    auto* panel = new QLabel("The panel's start screen", window.get());
    panel->setAlignment(Qt::AlignCenter);
    panel->setFont(PanelFont::of(TextStyle::title3));
    layout->addWidget(panel, 1);
    return window;
}

// Put up once the window is laid out, as the presenter does over a shown panel.
void putUpPopup(QWidget& window) {
    // Layouts are normally applied by a later event. Activating this one now gives the rows their
    // real geometry before the overlay is built over them.
    window.layout()->activate();
    new NotificationPopupOverlay(
        window, FixtureInAppNotificationsService::notification(Fixture::standardPopup), [] {},
        [](const QUrl&) {}, true);
    pumpEvents(50);
}

// The entries hold functions, so no widget is built while this static is initialised. The popup's
// extra function works on the window that hostWindow() returned.
const RenderStateGroup states{
    {"notification-bells", bells},
    {"notification-list", list},
    {"notification-page-in-place", pageInPlace},
    {"notification-popup", hostWindow, putUpPopup},
};

} // namespace notification_states
} // namespace kadro
