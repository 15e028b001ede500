// The root view's motion over the real composition root: screens change with the navigator's slide
// in the workflow sheet (the route table's entries hold for the panel's own screens too), and the
// sign-in overlay fades in and out over 0.2 s.
#include "Kadro2PanelUI/Components/Buttons/PlateButton.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogCardView.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogOverlay.h"
#include "Kadro2PanelUI/Components/Support/FadeVisibility.h"
#include "Kadro2PanelUI/Components/Support/ScaleFadeEffect.h"
#include "Kadro2PanelUI/PanelAccess/PanelAccess.h"
#include "Kadro2PanelUI/Shell/PanelRootComposition.h"
#include "Kadro2PanelUI/Style/AppMotion.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisDialog.h"
#include "Kadro2PanelUI/Views/Root/PanelContentModel.h"
#include "Kadro2PanelUI/Views/Root/PanelContentView.h"
#include "Kadro2PanelUI/Views/Root/PanelLeave.h"
#include "Kadro2PanelUI/Views/Root/PanelWindowClose.h"
#include "Kadro2PanelUI/tests/AppContainerFixture.h"

#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"
#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace kadro {
namespace {

using Entry = PageTransitionStack::Entry;

asio::awaitable<bool> trustedPanel(bool) {
    co_return true;
}

class PanelRootTransitionsTest : public testing::AppContainerFixture {
protected:
    void SetUp() override {
        AppContainerFixture::SetUp();
        composition = PanelRootComposition::compose(KadroPanelClient::make(trustedPanel));
        root = static_cast<PanelContentView*>(composition.rootView);
        root->resize(342, 765);
        root->show();
    }
    void TearDown() override {
        norvi::editor::ReduceMotion::set(false);
        delete root;
        composition = {};
        AppContainerFixture::TearDown();
    }
    void go(const AppRoute& route) {
        root->model().services().navigator->go(route);
        root->refreshNow();
    }
    // The arriving page's x at the start and the end of the running change.
    static std::pair<int, int> slide(PageTransitionStack& pages) {
        EXPECT_EQ(pages.animation().state(), QAbstractAnimation::Running);
        pages.animation().setCurrentTime(0);
        const int start = pages.page()->x();
        pages.animation().setCurrentTime(pages.animation().duration());
        return {start, pages.page()->x()};
    }

    Kadro2PanelGraph::Composition composition;
    PanelContentView* root = nullptr;
};

TEST_F(PanelRootTransitionsTest, EntriesFollowTheRouteTable) {
    const AppRoute aaf = AppRoute::analyzing(AnalysisSource::aaf("/Media/Reel 1.aaf"));
    const std::vector<std::tuple<AppRoute, AppRoute, Entry>> cases{
        {AppRoute::start(), AppRoute::processing(), Entry::slides},
        {AppRoute::processing(), AppRoute::start(), Entry::plain},
        {AppRoute::visualizer(), AppRoute::sessionData(), Entry::slides},
        {aaf, AppRoute::visualizer(), Entry::atOnce},
        {AppRoute::sessionData(), AppRoute::splitter(), Entry::atOnce},
        {AppRoute::splitter(), AppRoute::processing(), Entry::atOnce},
    };
    for (const auto& [from, to, entry] : cases)
        EXPECT_EQ(PanelContentView::pageEntry(from, to), entry) << int(from.kind()) << " to " << int(to.kind());
}

// The host hides the window the panel is in while the visualiser shows in the sheet, and shows it again:
// the sheet goes with the window and comes back with it, over "Working in the workspace".
TEST_F(PanelRootTransitionsTest, TheSheetGoesAndComesBackWithTheHostsWindow) {
    go(AppRoute::visualizer());
    ASSERT_TRUE(runUntil([&] { return root->workflowSheet()->isVisible() && root->workflowScreen(); }));
    root->hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(root->workflowSheet()->isVisible()) << "no sheet left over a closed window";
    root->show();
    EXPECT_TRUE(runUntil([&] { return root->workflowSheet()->isVisible(); })) << "a blank workspace page";
    EXPECT_TRUE(root->model().workspace().workflowPresented());
}

// The panel in a host's window with a title row: the open sheet blocks no window, a veil takes the
// panel's clicks, and the host's close asks once over the sheet; keeping the editor keeps the window, and
// clearing it closes the window in the next turns.
TEST_F(PanelRootTransitionsTest, TheHostsCloseAsksOverTheOpenSheetAndThenCloses) {
    QWidget host;
    auto* rows = new QVBoxLayout(&host);
    auto* titleRow = new QWidget(&host);
    rows->addWidget(titleRow);
    root->setParent(&host);
    const auto giveBack = qScopeGuard([&] { root->setParent(nullptr); }); // the fixture deletes it
    rows->addWidget(root);
    host.resize(342, 800);
    host.show();
    go(AppRoute::visualizer());
    ASSERT_TRUE(runUntil([&] { return root->workflowSheet()->isVisible() && root->workflowScreen(); }));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no window is blocked, the host's buttons neither";
    auto* veil = root->findChild<QWidget*>("kadro.sheetVeil");
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->geometry(), root->rect()) << "the panel is veiled, the host's title row is not";
    EXPECT_EQ(titleRow->findChild<QWidget*>("kadro.sheetVeil"), nullptr);

    // The overlays over the sheet (the class has no meta-object of its own: found by type).
    const auto cards = [&] {
        std::vector<KadroDialogOverlay*> out;
        for (auto* w : root->workflowSheet()->findChildren<QWidget*>())
            if (auto* overlay = dynamic_cast<KadroDialogOverlay*>(w); overlay && overlay->isVisible())
                out.push_back(overlay);
        return out;
    };
    const auto card = [&]() -> KadroDialogOverlay* { return cards().empty() ? nullptr : cards().front(); };
    const auto press = [&](const QString& label) {
        for (auto* button : card()->cardView().buttons())
            if (button->text() == label) return button->click(), true;
        return false;
    };
    EXPECT_FALSE(host.close());
    ASSERT_TRUE(runUntil([&] { return card() != nullptr; }));
    EXPECT_FALSE(host.close()) << "asked once";
    EXPECT_EQ(cards().size(), 1u);
    ASSERT_TRUE(press(PanelLeave::keepEditing));
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.isVisible());
    EXPECT_TRUE(root->model().workspace().workflowPresented());

    EXPECT_FALSE(host.close());
    ASSERT_TRUE(runUntil([&] { return card() != nullptr; }));
    ASSERT_TRUE(press(PanelWindowClose::clearAndClose));
    EXPECT_TRUE(runUntil([&] { return !host.isVisible(); }));
    EXPECT_FALSE(root->model().workspace().workflowPresented());
}

TEST_F(PanelRootTransitionsTest, TheSheetSlidesBetweenScreensAndOnlyFadesUnderReduceMotion) {
    go(AppRoute::visualizer());
    ASSERT_TRUE(runUntil([&] { return root->workflowSheet()->isVisible() && root->workflowScreen(); }));
    PageTransitionStack& pages = *root->workflowPages();
    EXPECT_EQ(pages.animation().state(), QAbstractAnimation::Stopped) << "the sheet opens on its screen";

    go(AppRoute::sessionData());
    const int width = pages.width();
    EXPECT_EQ(pages.page(), root->workflowScreen());
    EXPECT_EQ(slide(pages), std::make_pair(width, 0)) << "forward: in from the right";

    go(AppRoute::visualizer());
    EXPECT_EQ(slide(pages), std::make_pair(-width, 0)) << "back: in from the left";

    norvi::editor::ReduceMotion::set(true);
    go(AppRoute::sessionData());
    EXPECT_EQ(slide(pages), std::make_pair(0, 0)) << "reduce motion: a fade in place";
}

// The analysis layer comes in over the visualiser on the overlay motion: it grows from 0.98 about its
// centre as it fades in, and under Reduce Motion it only fades.
TEST_F(PanelRootTransitionsTest, TheAnalysisLayerGrowsInOnTheOverlayMotion) {
    go(AppRoute::visualizer());
    ASSERT_TRUE(runUntil([&] { return root->workflowSheet()->isVisible() && root->workflowScreen(); }));
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        norvi::editor::ReduceMotion::set(reduced);
        go(AppRoute::analyzing(AnalysisSource::aaf(reduced ? "/Media/Reel 2.aaf" : "/Media/Reel 1.aaf")));
        QPointer<QWidget> layer;
        ASSERT_TRUE(runUntil([&] {
            root->refreshNow();
            layer = root->workflowScreen() ? root->workflowScreen()->findChild<QWidget*>("kadro.analysisVeil") : nullptr;
            return layer != nullptr;
        }));
        auto* entrance = layer->findChild<QVariantAnimation*>("kadro.analysisLayerEntrance");
        ASSERT_NE(entrance, nullptr);
        EXPECT_EQ(entrance->duration(), AppMotion::overlay().milliseconds);
        entrance->setCurrentTime(0);
        const auto* effect = dynamic_cast<const ScaleFadeEffect*>(layer->graphicsEffect());
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->opacity(), 0);
        EXPECT_DOUBLE_EQ(effect->scale(), reduced ? 1 : PanelContentView::analysisLayerStartScale);
        entrance->setCurrentTime(entrance->duration());
        EXPECT_TRUE(runUntil([&] { return layer && layer->graphicsEffect() == nullptr; })) << "drawn plainly once in";
        go(AppRoute::visualizer());
        root->refreshNow();
    }
}

// The layer leaves as it came: shrinking to 0.98 about its centre as it fades out on the overlay motion
// (only fading under Reduce Motion), over the screen that follows, and it is gone once out.
TEST_F(PanelRootTransitionsTest, TheAnalysisLayerShrinksOutOnTheOverlayMotion) {
    go(AppRoute::visualizer());
    ASSERT_TRUE(runUntil([&] { return root->workflowSheet()->isVisible() && root->workflowScreen(); }));
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        norvi::editor::ReduceMotion::set(reduced);
        go(AppRoute::analyzing(AnalysisSource::aaf(reduced ? "/Media/Reel 4.aaf" : "/Media/Reel 3.aaf")));
        ASSERT_TRUE(runUntil([&] {
            root->refreshNow();
            return root->workflowScreen() && root->workflowScreen()->findChild<QWidget*>("kadro.analysisVeil");
        }));
        go(AppRoute::visualizer());
        QWidget* screen = root->workflowScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->findChild<QWidget*>("kadro.analysisVeil"), nullptr) << "the new screen has no live layer";
        QPointer<QWidget> leaving = screen->findChild<QWidget*>("kadro.analysisLayerLeaving");
        ASSERT_TRUE(leaving);
        EXPECT_EQ(leaving->geometry(), screen->rect());
        auto* exit = leaving->findChild<QVariantAnimation*>("kadro.analysisLayerExit");
        ASSERT_NE(exit, nullptr);
        EXPECT_EQ(exit->state(), QAbstractAnimation::Running) << "on the panel's animation clock";
        EXPECT_EQ(exit->duration(), AppMotion::overlay().milliseconds);
        EXPECT_EQ(exit->easingCurve().type(), AppMotion::overlay().easing.type());
        const auto* effect = dynamic_cast<const ScaleFadeEffect*>(leaving->graphicsEffect());
        ASSERT_NE(effect, nullptr);
        exit->setCurrentTime(0);
        EXPECT_EQ(effect->opacity(), 1);
        EXPECT_DOUBLE_EQ(effect->scale(), 1);
        exit->setCurrentTime(exit->duration() / 2);
        EXPECT_GT(effect->opacity(), 0);
        EXPECT_LT(effect->opacity(), 0.5) << "ease-out: past half way at half time";
        if (reduced)
            EXPECT_DOUBLE_EQ(effect->scale(), 1);
        else
            EXPECT_LT(effect->scale(), 1);
        exit->setCurrentTime(exit->duration());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(leaving) << "gone once faded out";
    }
}

// A failed reading takes the place of the taller reading state (the facts' placeholders): once its
// layout motion ends, the dialog is as tall as its content at its width, no taller.
TEST_F(PanelRootTransitionsTest, AFailedAnalysisDialogFitsItsContent) {
    serve([](const testing::ReceivedRequest&, auto) -> asio::awaitable<quillon::Bytes> {
        throw quillon::QuillonDaemonError::refused("operationFailed", "Missing.aaf is not there.");
        co_return quillon::Bytes{};
    });
    go(AppRoute::analyzing(AnalysisSource::aaf("/Media/Missing.aaf")));
    AnalysisDialog* dialog = nullptr;
    ASSERT_TRUE(runUntil([&] {
        root->refreshNow();
        dialog = root->workflowScreen() ? root->workflowScreen()->findChild<AnalysisDialog*>() : nullptr;
        return dialog && dialog->failureLineView() && dialog->failureLineView()->isVisible();
    }));
    ASSERT_TRUE(dialog->model().failureLine);
    EXPECT_NE(dialog->model().failureLine->find("Missing.aaf is not there."), std::string::npos)
        << *dialog->model().failureLine;
    EXPECT_EQ(dialog->model().mainTitle, "Close");
    EXPECT_EQ(dialog->layoutAnimations(), 1) << "from the reading state";
    EXPECT_TRUE(runUntil([&] {
        return dialog->layoutAnimation().state() == QAbstractAnimation::Stopped &&
               dialog->height() == dialog->heightForWidth(dialog->width());
    }))
        << dialog->height() << " for content of " << dialog->heightForWidth(dialog->width());
}

// In the host's window the workflow sheet hangs from the panel's top edge, below the host's title row
// and tool bar, centred on the panel, and follows the window when it moves.
TEST_F(PanelRootTransitionsTest, TheWorkflowSheetHangsBelowTheHostsTitleRow) {
    auto* host = new QWidget;
    auto* rows = new QVBoxLayout(host);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto* title = new QWidget(host);
    title->setFixedHeight(58);
    rows->addWidget(title);
    rows->addWidget(root, 1);
    host->setGeometry(260, 90, 342, 823);
    host->show();
    go(AppRoute::visualizer());
    ASSERT_TRUE(runUntil([&] { return root->workflowSheet()->isVisible(); }));
    const auto hangsFromPanel = [&] {
        const QRect sheet = root->workflowSheet()->frameGeometry();
        const QPoint panel = root->mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(sheet.top(), panel.y()) << "not over the title row";
        EXPECT_NEAR(sheet.center().x(), panel.x() + root->width() / 2, 1);
    };
    hangsFromPanel();
    host->move(300, 140);
    QCoreApplication::processEvents();
    hangsFromPanel();
    rows->removeWidget(root);
    root->setParent(nullptr);
    delete host;
}

// In a host window the panel grew to 1250 wide the sheet fits it, and narrows or widens as the window
// does, up to its own width; over a docked panel's narrow window it keeps its own width.
TEST_F(PanelRootTransitionsTest, TheWorkflowSheetFitsTheHostsWindow) {
    auto* host = new QWidget;
    auto* rows = new QVBoxLayout(host);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addWidget(root, 1);
    host->setGeometry(40, 60, 1250, 823);
    host->show();
    go(AppRoute::visualizer());
    ASSERT_TRUE(runUntil([&] { return root->workflowSheet()->isVisible(); }));
    const auto sheet = [&] { return root->workflowSheet()->frameGeometry(); };
    const auto within = [&] {
        const QRect window = host->frameGeometry();
        return sheet().left() >= window.left() && sheet().right() <= window.right();
    };
    EXPECT_TRUE(within()) << "sheet " << sheet().left() << ".." << sheet().right()
                          << " over a window of 1250";
    struct Case {
        int window, sheetWidth;
    };
    for (const auto& c : {Case{1100, 1100}, Case{1400, PanelContentView::sheetWidth}}) {
        host->resize(c.window, 823);
        QCoreApplication::processEvents();
        EXPECT_EQ(root->workflowSheet()->width(), c.sheetWidth) << "window " << c.window;
        EXPECT_TRUE(within()) << "window " << c.window;
    }
    host->resize(342, 823);
    QCoreApplication::processEvents();
    EXPECT_EQ(root->workflowSheet()->width(), PanelContentView::sheetWidth) << "over a docked panel's window";
    rows->removeWidget(root);
    root->setParent(nullptr);
    delete host;
}

TEST_F(PanelRootTransitionsTest, TheSignInOverlayFadesInAndOut) {
    PanelAccess& access = *root->model().services().access;
    access.ask([] {});
    ASSERT_TRUE(runUntil([&] {
        root->refreshNow();
        return root->signInOverlay() != nullptr;
    }));
    QPointer<QWidget> overlay = root->signInOverlay();
    FadeVisibility& fade = *root->signInFade();
    QVariantAnimation& animation = fade.animation();
    EXPECT_EQ(animation.state(), QAbstractAnimation::Running);
    EXPECT_EQ(animation.duration(), 200);
    animation.setCurrentTime(0);
    EXPECT_EQ(fade.level(), 0);
    animation.setCurrentTime(100);
    EXPECT_GT(fade.level(), 0.5) << "ease-out: past half way at half time";
    EXPECT_LT(fade.level(), 1);
    animation.setCurrentTime(200);
    EXPECT_EQ(fade.level(), 1);

    root->model().start().dismissSignIn();
    root->refreshNow();
    EXPECT_EQ(root->signInOverlay(), nullptr);
    ASSERT_TRUE(overlay) << "it stays while it fades out";
    EXPECT_EQ(animation.state(), QAbstractAnimation::Running);
    animation.setCurrentTime(100);
    EXPECT_LT(fade.level(), 0.5);
    animation.setCurrentTime(200);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(overlay) << "and goes once faded";
}

} // namespace
} // namespace kadro
