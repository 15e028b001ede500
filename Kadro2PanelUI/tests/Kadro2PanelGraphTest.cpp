// The application's panel through its view-controller export, with the kit's graph store and the
// panel graph on one manual clock and a scripted daemon on a real socket: a view reopened 3 s after the
// last one went keeps its graph, 7 s after adopts the parked one, 12 s after gets a new graph while the
// old one is halted, no longer follows the session, stops the root view's tasks and closes its
// connection without a shutdown frame; a running job holds the connection; each graph reports the panel's opening once; two views
// share one graph; narrow windows grow once; the root view is dark and tinted.
#include "Kadro2PanelUI/Shell/Graph/Kadro2PanelGraph.h"
#include "Kadro2PanelUI/Shell/Graph/PersistentPanelHost.h"
#include "Kadro2PanelUI/Shell/Graph/UndockGrowingView.h"
#include "Kadro2PanelUI/Shell/Kadro2Panel.h"
#include "Kadro2PanelUI/Shell/PanelHostingWidgetBase.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/tests/DaemonClientTestSupport.h"
#include "Kadro2PanelUI/tests/SessionAnalysisFakes.h"

#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "NorviQuillonKit/Quillon/PanelGraphStore.h"
#include "NorviQuillonKit/Quillon/QuillonABI.h"

#include <QApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <functional>

namespace kadro {
namespace {

using namespace kadro::testing;
using namespace std::chrono_literals;

constexpr std::uint8_t panelOpenedOpcode = 0x1a;

asio::awaitable<void> noWork() {
    co_return;
}

// Turns the event loop for a short real time, for the work a clock step woke.
void settleFor(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class Kadro2PanelGraphTest : public ::testing::Test {
protected:
    Kadro2PanelGraphTest() {
        daemon.emplace(KadroPanelClient::Configuration().paths,
                       [](const ReceivedRequest&, quillon::PanelDaemonRouter::Progress) -> asio::awaitable<quillon::Bytes> {
                           co_return replyOf(PanelEmpty{});
                       });
        quillon::PanelGraphStore::shared().useClock(clock);
        Kadro2PanelGraph::useClock(clock);
        Kadro2PanelGraph::useComposer([this](const std::shared_ptr<KadroPanelClient>&) {
            Kadro2PanelGraph::Composition composition;
            auto* root = new QWidget;
            root->setObjectName("kadro.root");
            composition.rootView = root;
            composition.haltTransport = [this] { ++halts; };
            composition.stopWatching = [this] { ++stops; };
            composition.isJobRunning = [this] { return jobRunning; };
            // Counted only while the connection is still open.
            composition.stopTasks = [this] {
                if (daemon->connections() == 1) ++taskStops;
                return noWork();
            };
            return composition;
        });
    }
    ~Kadro2PanelGraphTest() override {
        views.clear();
        // Let every parked graph finish its teardown against this test's daemon: each step wakes the
        // next wait (the store's grace, then the parking), which sleeps on this clock only once it ran.
        for (int i = 0; i < 8; ++i) {
            clock->advance(5s);
            settleFor(100ms);
        }
        Kadro2PanelGraph::useComposer({});
        Kadro2PanelGraph::useClock({});
        quillon::PanelGraphStore::shared().useClock(ContinuousClock::shared());
    }

    QWidget* open(std::uint32_t instance) {
        char* error = nullptr;
        auto* view = static_cast<QWidget*>(QuillonCreateViewControllerV1(instance, &error));
        EXPECT_EQ(error, nullptr);
        view->resize(342, 765);
        view->show();
        views.emplace_back(view);
        return view;
    }
    void close(QWidget* view) {
        std::erase_if(views, [view](const std::unique_ptr<QWidget>& held) { return held.get() == view; });
    }
    static std::shared_ptr<Kadro2PanelGraph> graphOf(QWidget* view) {
        auto* host = dynamic_cast<PersistentPanelHost*>(static_cast<PanelHostingWidgetBase*>(view)->rootView());
        return host ? host->graph() : nullptr;
    }
    // Time moves in steps, each followed by the work it woke.
    void pass(Duration time) {
        for (Duration step = 250ms; time > Duration::zero(); time -= step) {
            clock->advance(std::min(step, time));
            settleFor(20ms);
        }
    }

    // Moves time in steps until the condition holds, for at most `limit`: work a step wakes may run late
    // on a loaded machine, which moves what it schedules a step or more later.
    bool passUntil(const std::function<bool()>& condition, Duration limit) {
        for (Duration passed{}; passed < limit; passed += 250ms) {
            if (condition()) return true;
            pass(250ms);
        }
        return kadro::testing::pumpUntil(condition, 10s);
    }

    std::size_t reports() const { return daemon->router->received(panelOpenedOpcode).size(); }
    bool reported(std::size_t count) {
        return kadro::testing::pumpUntil([&] { return reports() == count; }, 10s);
    }

    DaemonScratchRoots roots;
    std::optional<ScriptedPanelDaemon> daemon;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    std::vector<std::unique_ptr<QWidget>> views;
    int halts = 0, stops = 0, taskStops = 0;
    bool jobRunning = false;
};

TEST_F(Kadro2PanelGraphTest, TwoViewsOfOneInstanceShareTheGraphAndTheLastHoldsTheRootView) {
    auto* first = open(1);
    auto* second = open(1);
    const auto graph = graphOf(first);
    ASSERT_TRUE(graph);
    EXPECT_EQ(graphOf(second), graph);
    EXPECT_EQ(second->findChild<QWidget*>("kadro.root"), graph->controller());
    EXPECT_EQ(first->findChild<QWidget*>("kadro.root"), nullptr);
    close(second); // the root view survives its host
    ASSERT_TRUE(graph->controller());
    auto* third = open(1);
    EXPECT_EQ(graphOf(third), graph);
    EXPECT_EQ(third->findChild<QWidget*>("kadro.root"), graph->controller());
    ASSERT_TRUE(reported(1));
}

TEST_F(Kadro2PanelGraphTest, TheRootViewIsInTheDarkSchemeWithThePanelsTint) {
    const auto graph = graphOf(open(1));
    ASSERT_TRUE(graph);
    const QPalette palette = graph->controller()->palette();
    EXPECT_EQ(palette.color(QPalette::Text), PanelColors::darkPalette().color(QPalette::Text));
    EXPECT_EQ(palette.color(QPalette::Window), PanelColors::darkPalette().color(QPalette::Window));
    for (auto role : {QPalette::Highlight, QPalette::Link}) EXPECT_EQ(palette.color(role), PanelColors::accent());
    // A child window that takes its parent's palette over sees the same, with its own roles kept.
    QWidget sheet(graph->controller(), Qt::Dialog);
    sheet.setAttribute(Qt::WA_WindowPropagation);
    QPalette own = sheet.palette();
    own.setColor(QPalette::Window, Qt::darkGray);
    sheet.setPalette(own);
    EXPECT_EQ(sheet.palette().color(QPalette::Text), PanelColors::darkPalette().color(QPalette::Text));
    EXPECT_EQ(sheet.palette().color(QPalette::Window), QColor(Qt::darkGray));
}

TEST_F(Kadro2PanelGraphTest, ReopenedAfterThreeSecondsKeepsTheGraph) {
    const auto graph = graphOf(open(1));
    ASSERT_TRUE(reported(1));
    close(views.front().get());
    pass(3s);
    EXPECT_EQ(graphOf(open(1)), graph);
    EXPECT_FALSE(graph->isParked());
    pass(12s);
    EXPECT_FALSE(graph->isTornDown());
    EXPECT_EQ(reports(), 1u);
}

TEST_F(Kadro2PanelGraphTest, ReopenedAfterSevenSecondsAdoptsTheParkedGraphWhole) {
    auto* view = open(1);
    const auto graph = graphOf(view);
    QWidget* root = graph->controller();
    ASSERT_TRUE(reported(1));
    close(view);
    pass(5s);
    ASSERT_TRUE(passUntil([&] { return graph->isParked(); }, 2s));
    pass(2s);
    auto* other = open(2); // any instance adopts it
    EXPECT_EQ(graphOf(other), graph);
    EXPECT_EQ(other->findChild<QWidget*>("kadro.root"), root);
    EXPECT_FALSE(graph->isParked());
    pass(10s);
    EXPECT_FALSE(graph->isTornDown());
    EXPECT_EQ(halts, 0);
    EXPECT_EQ(reports(), 1u);
}

TEST_F(Kadro2PanelGraphTest, ReopenedAfterTwelveSecondsGetsANewGraphAndTheOldOneIsTornDown) {
    auto* view = open(1);
    std::weak_ptr<Kadro2PanelGraph> old = graphOf(view);
    ASSERT_TRUE(reported(1));
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return daemon->connections() == 1; }, 10s));
    close(view);
    pass(10s); // 5 s in the store, 5 s parked
    ASSERT_TRUE(passUntil([&] { return old.expired() || old.lock()->isTornDown(); }, 5s));
    EXPECT_EQ(halts, 1);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(taskStops, 1) << "the root view's tasks stop before the connection closes";
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return daemon->connections() == 0; }, 10s));
    EXPECT_EQ(daemon->router->shutdownRequests.load(), 0);
    pass(1s);

    const auto fresh = graphOf(open(1));
    EXPECT_NE(fresh.get(), nullptr);
    EXPECT_TRUE(old.expired());
    ASSERT_TRUE(reported(2)); // one report per graph
}

TEST_F(Kadro2PanelGraphTest, ARunningJobHoldsTheConnectionUntilItEnds) {
    jobRunning = true;
    auto* view = open(1);
    std::weak_ptr<Kadro2PanelGraph> graph = graphOf(view);
    ASSERT_TRUE(reported(1));
    close(view);
    pass(10s);
    ASSERT_TRUE(passUntil([&] { return halts == 1; }, 5s));
    // Polled every 0.25 s, without limit: each step waits for the next poll's pause, however late the
    // last answer came on a loaded machine.
    const auto before = clock->sleeps().size();
    for (std::size_t step = 1; step <= 20; ++step) {
        clock->advance(250ms);
        ASSERT_TRUE(kadro::testing::pumpUntil([&] { return clock->sleeps().size() >= before + step; }, 10s))
            << "no poll after step " << step;
    }
    EXPECT_EQ(daemon->connections(), 1u);
    ASSERT_FALSE(graph.expired());
    EXPECT_FALSE(graph.lock()->isTornDown());
    jobRunning = false;
    pass(250ms);
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return daemon->connections() == 0; }, 10s));
    EXPECT_EQ(daemon->router->shutdownRequests.load(), 0);
}

TEST(UndockGrowingView, ANarrowWindowGrowsOnceToTheScreen) {
    struct Case {
        QRect frame;
        int content;
        QRect visible;
        QRect grown;
    };
    const Case cases[] = {
        // Width min(1250, visible), height max(own, chrome + 726) within the screen, centred.
        {{0, 0, 500, 700}, 680, {0, 0, 1920, 1080}, {335, 167, 1250, 746}},
        {{0, 0, 500, 900}, 880, {0, 0, 1920, 1080}, {335, 90, 1250, 900}},
        {{0, 0, 500, 700}, 680, {0, 0, 1000, 600}, {0, 0, 1000, 600}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UndockGrowingView::grownFrame(c.frame, c.content, c.visible), c.grown);
    // A second and third open panel step down and across from the centre, within the screen.
    EXPECT_EQ(UndockGrowingView::grownFrame({0, 0, 500, 700}, 680, {0, 0, 1920, 1080}, 1), QRect(367, 199, 1250, 746));
    EXPECT_EQ(UndockGrowingView::grownFrame({0, 0, 500, 700}, 680, {0, 0, 1920, 1080}, 20), QRect(670, 334, 1250, 746));

    QWidget window;
    auto* view = new UndockGrowingView(&window);
    (void)view;
    window.resize(500, 700);
    window.show();
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return window.width() > 500; }, 5s));
    const QRect visible = window.screen()->availableGeometry();
    EXPECT_EQ(window.frameGeometry().width(), std::min(visible.width(), 1250));
    window.resize(400, 700); // shrunk again: left alone
    settleFor(500ms);
    EXPECT_EQ(window.width(), 400);

    QWidget wide;
    new UndockGrowingView(&wide);
    wide.resize(800, 600);
    wide.show();
    settleFor(500ms);
    EXPECT_EQ(wide.width(), 800);
}

} // namespace
} // namespace kadro
