// The notification and update widgets offscreen, driven with QTest: overlay, veil, presenter, bell, list,
// update button and required screen.
#include "Kadro2PanelUI/Components/Buttons/KadroCTAButton.h"
#include "Kadro2PanelUI/Notifications/InAppNotificationPresenter.h"
#include "Kadro2PanelUI/Notifications/NotificationBellButton.h"
#include "Kadro2PanelUI/Notifications/NotificationContentView.h"
#include "Kadro2PanelUI/Notifications/NotificationListView.h"
#include "Kadro2PanelUI/Notifications/NotificationPageSheet.h"
#include "Kadro2PanelUI/Notifications/NotificationPopupOverlay.h"
#include "Kadro2PanelUI/Notifications/StaticNotificationStore.h"
#include "Kadro2PanelUI/Notifications/TitlebarVeil.h"
#include "Kadro2PanelUI/Platform/ApplicationActivation.h"
#include "Kadro2PanelUI/Style/AppMotion.h"
#include "Kadro2PanelUI/Updates/PanelUpdateCard.h"
#include "Kadro2PanelUI/Updates/PanelUpdateRequiredView.h"
#include "Kadro2PanelUI/Updates/PanelUpdateToolbarItem.h"
#include "Kadro2PanelUI/tests/DaemonClientTestSupport.h"
#include "Kadro2PanelUI/tests/NotificationTestSupport.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kadro;
using namespace kadro::testing;
using namespace std::chrono_literals;

namespace {

// A host window: a title row with the three buttons (close's grandparent is the row), a toolbar and a
// panel with a text field and a button.
struct HostWindow {
    // Owns the widgets below as children, so the plain pointers to them are valid as long as this
    // struct lives.
    QWidget window;
    QWidget* row = nullptr;
    QPushButton* panelButton = nullptr;
    QLineEdit* field = nullptr;
    // Stays at 0 as long as an overlay keeps clicks from reaching the panel.
    int panelClicks = 0;

    // The defaults give a window whose title row can be veiled. Passing no toolbar or a tall row
    // gives the cases in which the veil stays away.
    explicit HostWindow(bool withToolbar = true, int rowHeight = 28) {
        window.resize(420, 620);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        row = new QWidget(&window);
        row->setFixedHeight(rowHeight);
        auto* buttons = new QWidget(row);
        auto* buttonsLayout = new QHBoxLayout(buttons);
        for (const char* name : {TitlebarVeil::closeButtonName, TitlebarVeil::minimiseButtonName,
                                 TitlebarVeil::zoomButtonName}) {
            auto* button = new QPushButton(buttons);
            // The buttons are looked up by these object names, both by the tests and through the
            // veil's own constants.
            button->setObjectName(name);
            buttonsLayout->addWidget(button);
        }
        layout->addWidget(row);
        if (withToolbar) layout->addWidget(new QToolBar(&window));
        field = new QLineEdit(&window);
        layout->addWidget(field);
        panelButton = new QPushButton("Panel", &window);
        QObject::connect(panelButton, &QPushButton::clicked, [this] { ++panelClicks; });
        // The stretch gives the button all the height that is left, so it lies beneath the overlay
        // in the area beside the card.
        layout->addWidget(panelButton, 1);
        window.show();
        // Clicks and grabs need a window that is really on screen, so the constructor waits for
        // it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QAbstractButton* button(const char* name) const { return window.findChild<QAbstractButton*>(name); }
};

} // namespace

TEST(NotificationPopupOverlay, AbsorbsClicksClosesOnEscapeAndVeilsTheTitleRow) {
    HostWindow host;
    int dismissals = 0;
    std::vector<QUrl> links;
    // Disabled before the overlay exists, so that the end of the test can tell restoring the old
    // state from simply enabling every button.
    host.button(TitlebarVeil::minimiseButtonName)->setEnabled(false);
    // The last argument turns motion off, so the overlay stands at full size and opacity without
    // waiting.
    auto* overlay = new NotificationPopupOverlay(
        host.window, withCallToAction(3, InAppNotification::Delivery::popup), [&] { ++dismissals; },
        [&](const QUrl& url) { links.push_back(url); }, true);
    ASSERT_TRUE(overlay->titlebarVeil());
    ASSERT_TRUE(overlay->titlebarVeil()->band());
    EXPECT_FALSE(host.button(TitlebarVeil::closeButtonName)->isEnabled());
    EXPECT_FALSE(host.button(TitlebarVeil::zoomButtonName)->isEnabled());

    // Beside the card: nothing happens, and the panel's button under it is not reached.
    QTest::mouseClick(overlay, Qt::LeftButton, {},
                      overlay->mapFromGlobal(host.panelButton->mapToGlobal(QPoint(5, 5))));
    EXPECT_EQ(host.panelClicks, 0);
    EXPECT_EQ(dismissals, 0);

    // Following the link does not dismiss the popup by itself: the count is still 0 before Escape
    // and 1 after it.
    QTest::mouseClick(overlay->card().findChild<KadroCTAButton*>(), Qt::LeftButton);
    EXPECT_EQ(links, std::vector<QUrl>{QUrl("https://kadro.app/read")});

    host.field->setFocus();
    QTest::keyClicks(host.field, "ab"); // other keys reach their target
    EXPECT_EQ(host.field->text(), "ab");
    // The key is sent to the text field and not to the overlay, so Escape has to be caught
    // wherever the focus is.
    QTest::keyClick(host.field, Qt::Key_Escape);
    // Lets events run before the count is read, so a dismissal that is queued or comes twice would
    // show.
    QTest::qWait(20);
    EXPECT_EQ(dismissals, 1);

    // Removing the overlay takes the veil with it, which gives each button back the state it had,
    // and leaves no Escape filter behind.
    delete overlay;
    QTest::qWait(20);
    EXPECT_TRUE(host.button(TitlebarVeil::closeButtonName)->isEnabled());
    EXPECT_FALSE(host.button(TitlebarVeil::minimiseButtonName)->isEnabled()); // it was disabled before
    EXPECT_TRUE(host.button(TitlebarVeil::zoomButtonName)->isEnabled());
    EXPECT_EQ(NotificationPopupOverlay::escapeFilters(), 0);
}

namespace {

// Records the events that reach it; it tracks the mouse, so moves without a button reach it.
struct PointerProbe : QWidget {
    explicit PointerProbe(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }
    std::vector<QEvent::Type> seen;
    bool event(QEvent* event) override {
        // Noted before it is handled, so the list shows arrival, whatever the widget makes of the
        // event. An event swallowed by a filter never gets here.
        seen.push_back(event->type());
        return QWidget::event(event);
    }
};

// The order matters, since the tests compare this whole list with what arrived.
const std::vector<QEvent::Type> pointerEvents = {QEvent::HoverMove, QEvent::HoverEnter, QEvent::HoverLeave,
                                                 QEvent::Enter,     QEvent::Leave,      QEvent::MouseMove};

// Which of the pointer events the veil swallows over the title row reach `to`, one of each sent.
std::vector<QEvent::Type> pointerEventsReaching(PointerProbe& to) {
    const QPointF at(4, 4), global = to.mapToGlobal(QPoint(4, 4));
    // Showing and laying out widgets sends events of its own, and these must not count.
    to.seen.clear();
    for (const auto type : pointerEvents) {
        // Qt's handlers cast by event type, so each type needs its matching class: an enter, mouse
        // or hover event with positions, and a plain event for Leave.
        std::unique_ptr<QEvent> event;
        if (type == QEvent::Enter) event = std::make_unique<QEnterEvent>(at, at, global);
        else if (type == QEvent::Leave) event = std::make_unique<QEvent>(type);
        else if (type == QEvent::MouseMove)
            event = std::make_unique<QMouseEvent>(type, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        else event = std::make_unique<QHoverEvent>(type, at, global, at);
        // sendEvent delivers at once and through the event filters, so the list is complete when
        // the loop ends. It does not take ownership, which is why the pointer keeps it.
        QCoreApplication::sendEvent(&to, event.get());
    }
    return to.seen;
}

} // namespace

TEST(NotificationPopupOverlay, HoverOverTheVeiledTitleRowIsSwallowedUntilTheVeilGoes) {
    HostWindow host;
    // One probe lies in the title row and one in the window outside it. Neither has to be visible,
    // as the events are sent to them directly.
    auto* inRow = new PointerProbe(host.row);
    auto* inPanel = new PointerProbe(&host.window);
    auto* overlay = new NotificationPopupOverlay(
        host.window, popupNotification(1), [] {}, [](const QUrl&) {}, true);
    ASSERT_TRUE(overlay->titlebarVeil() && overlay->titlebarVeil()->band());
    EXPECT_EQ(pointerEventsReaching(*inRow), std::vector<QEvent::Type>{});
    EXPECT_EQ(pointerEventsReaching(*inPanel), pointerEvents) << "the panel below the row is not the veil's";

    // The same probe now receives all six again, so the filter went with the overlay and not only
    // its effect on the buttons.
    delete overlay;
    QTest::qWait(20);
    EXPECT_EQ(pointerEventsReaching(*inRow), pointerEvents);
}

TEST(NotificationPopupOverlay, NotNowAndOneEscapeFilterAfterManyPopups) {
    HostWindow host;
    int dismissals = 0;
    for (int i = 0; i < 4; ++i) {
        auto* overlay = new NotificationPopupOverlay(
            host.window, popupNotification(i + 1), [&] { ++dismissals; }, [](const QUrl&) {}, true);
        // Each turn deletes its overlay before the next is made, so a filter left behind would
        // show up here as a count of 2 in the second turn.
        EXPECT_EQ(NotificationPopupOverlay::escapeFilters(), 1);
        // The button only reports the dismissal. The overlay remains, and taking it away is left
        // to whoever put it up, here the delete below.
        QTest::mouseClick(&overlay->notNowButton(), Qt::LeftButton);
        delete overlay;
    }
    EXPECT_EQ(dismissals, 4);
    EXPECT_EQ(NotificationPopupOverlay::escapeFilters(), 0);
}

TEST(NotificationPopupOverlay, TheVeilsFadeInAndOutWithTheCard) {
    HostWindow host;
    // The pointer clears itself when the overlay deletes itself after leaving, which the end of
    // the fade is checked by.
    QPointer<NotificationPopupOverlay> overlay = new NotificationPopupOverlay(
        host.window, popupNotification(1), [] {}, [](const QUrl&) {}, false);
    QVariantAnimation& veilIn = overlay->veilFade();
    ASSERT_EQ(veilIn.state(), QAbstractAnimation::Running) << "the overlay's own veil fades in as it is put up";
    EXPECT_EQ(veilIn.duration(), AppMotion::overlay().milliseconds);
    EXPECT_EQ(veilIn.easingCurve().type(), AppMotion::overlay().easing.type());
    // Renders the overlay and reads a pixel near its corner, away from the card, so that only the
    // veil can change it.
    const auto corner = [&] { return overlay->grab().toImage().pixelColor(2, 2); };
    // The animations are moved by hand to their start and end, so the values do not depend on how
    // fast the test runs.
    veilIn.setCurrentTime(0);
    EXPECT_EQ(overlay->veilOpacity(), 0);
    const QColor clear = corner();
    veilIn.setCurrentTime(veilIn.duration());
    EXPECT_EQ(overlay->veilOpacity(), 1);
    EXPECT_NE(corner(), clear) << "the veil is drawn at its fade";
    TitlebarVeil& veil = *overlay->titlebarVeil();
    // Followed separately from the veil, because the band lives on to fade out and then removes
    // itself.
    QPointer<QWidget> band = veil.band();
    ASSERT_TRUE(band);
    QVariantAnimation* in = veil.bandFade();
    ASSERT_NE(in, nullptr) << "the band fades in with the card";
    EXPECT_EQ(in->duration(), AppMotion::overlay().milliseconds);
    in->setCurrentTime(0);
    EXPECT_EQ(veil.bandOpacity(), 0) << "it starts clear, as the card does";
    in->setCurrentTime(in->duration());
    EXPECT_EQ(veil.bandOpacity(), 1);

    // The argument says whether motion is reduced; with false the overlay and the band fade out
    // before they go.
    overlay->leave(false);
    ASSERT_TRUE(band) << "the band fades out as the card starts to";
    EXPECT_TRUE(host.button(TitlebarVeil::closeButtonName)->isEnabled()) << "the row works again at once";
    QVariantAnimation* out = nullptr;
    // The finished fade-in may still be a child of the band, so the fade-out is picked by its
    // running state.
    for (auto* animation : band->findChildren<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly))
        if (animation->state() == QAbstractAnimation::Running) out = animation;
    ASSERT_NE(out, nullptr);
    // Read from the effect on the band itself, as this is what is drawn while it leaves.
    const auto opacity = [&] { return qobject_cast<QGraphicsOpacityEffect*>(band->graphicsEffect())->opacity(); };
    out->setCurrentTime(0);
    EXPECT_EQ(opacity(), 1);
    // An ease-out curve has done more than half its way at half time, so less than half the
    // opacity is left.
    out->setCurrentTime(out->duration() / 2);
    EXPECT_GT(opacity(), 0);
    EXPECT_LT(opacity(), 0.5) << "ease-out";
    out->setCurrentTime(out->duration());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !band && !overlay; }, 2000)) << "both gone once faded";

    // With motion reduced there is no band animation at all, while the overlay's own fade exists
    // but is stopped at its end.
    auto* calm = new NotificationPopupOverlay(host.window, popupNotification(2), [] {}, [](const QUrl&) {}, true);
    EXPECT_EQ(calm->titlebarVeil()->bandOpacity(), 1) << "reduce motion: at once";
    EXPECT_EQ(calm->titlebarVeil()->bandFade(), nullptr);
    EXPECT_EQ(calm->veilOpacity(), 1);
    EXPECT_EQ(calm->veilFade().state(), QAbstractAnimation::Stopped);
    delete calm;
}

TEST(NotificationPopupOverlay, CardGrowsInAndTheOverlayFadesOutUnlessMotionIsReduced) {
    HostWindow host;
    int dismissals = 0;
    QPointer<NotificationPopupOverlay> overlay = new NotificationPopupOverlay(
        host.window, popupNotification(1), [&] { ++dismissals; }, [](const QUrl&) {}, false);
    // Checked before any events are handled, so these are the values the card starts from:
    // slightly small and fully clear.
    EXPECT_DOUBLE_EQ(overlay->cardScale(), 0.98);
    EXPECT_DOUBLE_EQ(overlay->cardOpacity(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->cardOpacity() == 1; }, 2000));
    EXPECT_DOUBLE_EQ(overlay->cardScale(), 1);

    // From here the overlay is only a fading picture. Its Escape filter goes at once, so a key
    // pressed during the fade cannot dismiss a second time.
    overlay->leave(false);
    EXPECT_EQ(NotificationPopupOverlay::escapeFilters(), 0);
    QTest::keyClick(host.field, Qt::Key_Escape); // a leaving overlay dismisses nothing
    QTest::qWait(20);
    // The overlay still has to exist here, otherwise the missing dismissal would prove nothing
    // about one that is leaving.
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isLeaving());
    EXPECT_EQ(dismissals, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay.isNull(); }, 2000));

    // Reduce Motion: full size and opacity at once, gone at once.
    overlay = new NotificationPopupOverlay(
        host.window, popupNotification(2), [&] { ++dismissals; }, [](const QUrl&) {}, true);
    EXPECT_DOUBLE_EQ(overlay->cardScale(), 1);
    EXPECT_DOUBLE_EQ(overlay->cardOpacity(), 1);
    overlay->leave(true);
    // A widget released with deleteLater() goes only when its deferred delete event is handled.
    // Sending these events by hand shows that no fade came in between.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(overlay.isNull());
    EXPECT_EQ(NotificationPopupOverlay::escapeFilters(), 0);
}

TEST(TitlebarVeil, NoVeilWithoutAToolbarOrWithATallRow) {
    // The first case lacks only the toolbar and the second has one but a row 300 high, so each
    // condition is tested by itself.
    for (const auto& [toolbar, rowHeight] : std::vector<std::pair<bool, int>>{{false, 28}, {true, 300}}) {
        HostWindow host(toolbar, rowHeight);
        TitlebarVeil veil(host.window, {Qt::black, Qt::black}, true, nullptr);
        EXPECT_FALSE(veil.band()) << toolbar << " " << rowHeight;
        // Without a band the title row stays in use, so its buttons must not be disabled either.
        EXPECT_TRUE(host.button(TitlebarVeil::closeButtonName)->isEnabled());
    }
}

TEST(InAppNotificationPresenter, OverlayForStandardSheetForCustomAndClosingDismisses) {
    StaticNotificationStore store({popupNotification(4)}); // outlives the window's views
    HostWindow host;
    // Made without the mode that waits for an advance, and never advanced here, so the settle
    // delay does not hold the popup up.
    auto clock = std::make_shared<ManualClock>();
    std::vector<QUrl> links;
    auto* presenter = InAppNotificationPresenter::apply(
        *host.panelButton, store, true, [&](const QUrl& url) { links.push_back(url); }, clock);
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter->overlay() != nullptr; }, 5000));
    EXPECT_FALSE(presenter->sheet());
    // Escape has to travel the whole way: the overlay reports it, the store gives the popup up,
    // and the presenter then takes the overlay down.
    QTest::keyClick(host.field, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter->overlay() == nullptr; }, 5000));
    EXPECT_FALSE(store.presentedPopup());

    // Both are popups; the custom one comes first and is presented, and its kind is what selects
    // the sheet over the overlay.
    store.setNotifications(
        {customNotification(9, QString("Page"), InAppNotification::Delivery::popup), popupNotification(4)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return presenter->sheet() != nullptr; }, 5000));
    EXPECT_FALSE(presenter->overlay());
    // Closing the sheet without its button still has to tell the store, or the popup would count
    // as presented for good.
    presenter->sheet()->reject(); // closed by any means
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.presentedPopup(); }, 5000));

    // Earlier steps have already refreshed the store, so the activation is measured against the
    // count at this point.
    const int before = store.refreshes();
    kadro::ApplicationActivation::shared().fire();
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.refreshes() == before + 1; }, 5000));
}

TEST(NotificationPageSheet, EscapePressesTheCloseButtonOnce) {
    HostWindow host;
    int closes = 0;
    auto* sheet = new NotificationPageSheet(standardNotification(3), [](const QUrl&) {}, [&] { ++closes; }, &host.window);
    sheet->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_TRUE(sheet->closeButton().isVisible());
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet->isVisible(); }, 5000));
    EXPECT_EQ(closes, 1);
    // Asking again after the sheet has closed must not reach the callback, whether by key or by
    // reject().
    QTest::keyClick(sheet, Qt::Key_Escape);
    sheet->reject();
    EXPECT_EQ(closes, 1) << "closed once however often it is asked";
    // Closing only hides the sheet, so the test still deletes it.
    delete sheet;
}

TEST(NotificationBellButton, PressOpensTheListAndMarksSeen) {
    // The mark stands at 7, so 9 is new and 7 is not. A notification delivered as a popup is
    // listed under the bell as well.
    StaticNotificationStore store(
        {withCallToAction(9, InAppNotification::Delivery::popup), standardNotification(7)}, 7);
    HostWindow host;
    std::vector<QUrl> links;
    auto* bell = new NotificationBellButton(
        store, [] { return QSizeF(358, 780); }, [&](const QUrl& url) { links.push_back(url); }, true,
        &host.window);
    bell->show();
    EXPECT_EQ(bell->accessibleName(), "What's new, unread");
    QTest::mouseClick(bell, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bell->popover() && bell->popover()->isVisible(); }, 5000));
    EXPECT_EQ(store.lastSeenID(), 9);
    // The popover could also hold a single notification's content, so the cast checks that it is
    // the list.
    auto* list = dynamic_cast<NotificationListView*>(bell->popover()->content());
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->row(9));
    // Still unread although the store's mark has already moved to 9: the rows go by the mark from
    // before the popover opened.
    EXPECT_EQ(list->row(9)->accessibleDescription(), "Unread");
    EXPECT_EQ(list->row(7)->accessibleDescription(), "");
    // Following the link also closes the popover, and the model's state has to agree with what is
    // on screen.
    QTest::mouseClick(list->row(9)->findChild<KadroCTAButton*>(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bell->popover()->isVisible(); }, 5000));
    EXPECT_EQ(links, std::vector<QUrl>{QUrl("https://kadro.app/read")});
    EXPECT_FALSE(bell->model().isShowingPopover());
}

TEST(NotificationListView, AChangedListStartsAgainAtTheTop) {
    auto model = std::make_shared<NotificationListModel>(
        0, QSizeF(340, 200), [](const QUrl&) {}, std::nullopt, [](const InAppNotification&) {});
    std::vector<InAppNotification> notifications;
    for (int id = 12; id > 0; --id)
        notifications.push_back(standardNotification(id));
    model->setNotifications(notifications);
    NotificationListView list(model);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Looked up anew on each use, so no pointer is kept across a change of the list, which may
    // replace the scroll area.
    const auto scrollBar = [&] {
        auto* area = list.findChild<QScrollArea*>();
        return area ? area->verticalScrollBar() : nullptr;
    };
    ASSERT_TRUE(scrollBar());
    // Without an overflow the maximum would be 0 and the checks below would pass whatever the list
    // did.
    ASSERT_GT(scrollBar()->maximum(), 0) << "twelve rows overflow 200 pt";
    scrollBar()->setValue(scrollBar()->maximum());

    model->setNotifications(notifications); // the same ids: the place is kept
    QTest::qWait(20);
    EXPECT_EQ(scrollBar()->value(), scrollBar()->maximum());
    // A new id at the front makes this a different list, so the scroll position goes back to 0 and
    // the new row is in view.
    notifications.insert(notifications.begin(), standardNotification(13));
    model->setNotifications(notifications);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.row(13) != nullptr; }, 5000));
    EXPECT_EQ(scrollBar()->value(), 0);
}

// The list has no motion of its own: removed rows, a page in place and the way back, and the hover
// highlight all show at once, so Reduce Motion leaves it as it is.
TEST(NotificationListView, ChangesShowAtOnceWithOrWithoutReduceMotion) {
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "motion");
        // The setting is global to the process, so it is put back to false after the loop for the
        // tests that follow.
        norvi::editor::ReduceMotion::set(reduce);
        auto model = std::make_shared<NotificationListModel>(
            0, QSizeF(340, 600), [](const QUrl&) {}, std::nullopt, [](const InAppNotification&) {});
        model->setNotifications({customNotification(3), standardNotification(2), standardNotification(1)});
        NotificationListView list(model);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
        // Looks for running animations and also for graphics effects, since a fade may leave a
        // widget with an opacity effect while no animation runs.
        const auto moving = [&] {
            for (auto* animation : list.findChildren<QAbstractAnimation*>())
                if (animation->state() == QAbstractAnimation::Running) return true;
            for (auto* widget : list.findChildren<QWidget*>())
                if (widget->graphicsEffect()) return true;
            return false;
        };
        model->setNotifications({customNotification(3), standardNotification(1)});
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.row(2) == nullptr; }, 5000));
        EXPECT_TRUE(list.row(1)) << "a removed row goes at once";
        EXPECT_FALSE(moving());

        // Sent by hand, as no real pointer moves over the offscreen window.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(list.row(3), &enter);
        EXPECT_EQ(model->hoveredID(), 3);
        EXPECT_FALSE(moving()) << "the highlight shows without a fade";

        // The model has no page callback, so the page opens in place of the list. The button named
        // "back" shows that it is up, and its absence later that the list has returned.
        model->open(customNotification(3));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.findChild<QAbstractButton*>("back") != nullptr; }, 5000));
        EXPECT_EQ(list.row(3), nullptr) << "the page replaces the list at once";
        EXPECT_FALSE(moving());
        list.findChild<QAbstractButton*>("back")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.row(3) != nullptr; }, 5000));
        EXPECT_EQ(list.findChild<QAbstractButton*>("back"), nullptr);
        EXPECT_FALSE(moving());
    }
    norvi::editor::ReduceMotion::set(false);
}

TEST(PanelUpdateToolbarItem, ShownWithAReleaseAndDownloadClosesThePopoverFirst) {
    // Answers each call with whatever the test has put into the field, so a release can appear and
    // be withdrawn between refreshes.
    struct Release final : PanelUpdateFetching {
        std::optional<PanelUpdate> update;
        asio::awaitable<PanelUpdateResult> latest() override { co_return update; }
    };
    auto fetcher = std::make_shared<Release>();
    auto clock = std::make_shared<ManualClock>();
    PanelUpdateStore store(fetcher, "2.4.0", clock);
    HostWindow host;
    std::vector<std::pair<QString, bool>> downloads;
    // Declared before it is built, because the download callback refers to it. The callback reads
    // it only on a click, when it has its value.
    PanelUpdateToolbarItem* item = nullptr;
    item = new PanelUpdateToolbarItem(
        store, "Kadro Panel",
        [&](const PanelUpdate& u) { downloads.emplace_back(u.version, item->isShowingPopover()); },
        &host.window);
    EXPECT_FALSE(item->isVisible());
    fetcher->update = PanelUpdate{"2.5.0", std::nullopt, false, QUrl("https://kadro.app/dl")};
    runOnMain(store.refresh());
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->isVisible(); }, 5000));
    EXPECT_EQ(item->accessibleName(), "Update available, Kadro Panel 2.5.0");
    QTest::mouseClick(item, Qt::LeftButton);
    ASSERT_TRUE(item->card());
    // This release has no notes, so the card makes no area for them.
    EXPECT_FALSE(item->card()->notesArea());
    QTest::mouseClick(&item->card()->downloadButton(), Qt::LeftButton);
    EXPECT_EQ(downloads, (std::vector<std::pair<QString, bool>>{{"2.5.0", false}}));

    // Opened again first, so that withdrawing the release has to close an open popover as well as
    // hide the item.
    QTest::mouseClick(item, Qt::LeftButton);
    fetcher->update.reset(); // withdrawn
    clock->advance(900s);
    runOnMain(store.refresh());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item->isVisible(); }, 5000));
    EXPECT_FALSE(item->isShowingPopover());
}

TEST(PanelUpdateRequiredView, DownloadsAndStays) {
    // No fetcher is needed, as the view is handed its release directly and the store is not
    // refreshed here.
    PanelUpdateStore store(nullptr, "2.4.0", std::make_shared<ManualClock>());
    // Forty lines of notes are far more than the card shows at once, so the height check at the
    // end tests the cap and not a short text.
    const PanelUpdate update{"2.5.0", QString("Line\n").repeated(40), true, QUrl("https://kadro.app/dl")};
    std::vector<QUrl> opened;
    PanelUpdateRequiredView view(store, update, "Kadro Panel",
                                 [&](const PanelUpdate& u) { opened.push_back(u.downloadURL); });
    view.resize(420, 620);
    view.show();
    QTest::mouseClick(&view.card().downloadButton(), Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl("https://kadro.app/dl")});
    // A required update keeps its screen up after the download has been started, unlike the
    // toolbar item's popover.
    EXPECT_TRUE(view.isVisible());
    ASSERT_TRUE(view.card().notesArea());
    EXPECT_LE(view.card().notesArea()->height(), PanelUpdateCard::notesMaximumHeight);
}
