/*
 * Keeps a closed panel's objects ready for the next panel and dismantles them when none comes. One
 * process-wide settings object holds the makers, the clock and a single parking slot. Closing
 * fills the slot and spawns a delayed task; opening empties it by adoption or builds anew. After
 * its sleep the task looks at the slot again to decide whether to tear down.
 */
#include "Kadro2PanelUI/Shell/Graph/Kadro2PanelGraph.h"

#include "Kadro2PanelUI/Components/WebEngineSandbox.h"
#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "Kadro2PanelUI/Shell/PanelRootComposition.h"
#include "Kadro2PanelUI/Style/PanelColors.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/MainBound.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

namespace {

// The dark scheme and the tint around the root view; the roles it set itself stay its own.
QPalette aroundRootView(const QPalette& own) {
    QPalette palette = PanelColors::tintedDarkPalette();
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            if (own.isBrushSet(g, r)) palette.setBrush(g, r, own.brush(g, r));
        }
    return palette;
}

// The strong reference keeps a closed graph alive while it waits; the time is the clock's reading
// at closing.
struct Parked {
    std::shared_ptr<Kadro2PanelGraph> graph;
    Duration at{};
};

Kadro2PanelGraph::Composition composeRoot(const std::shared_ptr<KadroPanelClient>& client) {
    return PanelRootComposition::compose(client);
}

// The sandbox switch is an environment variable: set before the client's threads can read the environment.
std::shared_ptr<KadroPanelClient> makeClient() {
    WebEngineSandbox::prepare();
    return KadroPanelClient::make();
}

struct GraphSettings {
    Kadro2PanelGraph::ClientMaker clientMaker = makeClient;
    Kadro2PanelGraph::Composer composer = composeRoot;
    std::shared_ptr<Clock> clock;
    std::optional<Parked> parked;
};

GraphSettings& settings() {
    static GraphSettings shared;
    return shared;
}

// The default clock is filled in on demand, so passing null to useClock brings it back at the next
// use.
const std::shared_ptr<Clock>& graphClock() {
    auto& s = settings();
    if (!s.clock) s.clock = ContinuousClock::shared();
    return s.clock;
}

} // namespace

void Kadro2PanelGraph::useClientMaker(ClientMaker maker) {
    settings().clientMaker = maker ? std::move(maker) : makeClient;
}

void Kadro2PanelGraph::useComposer(Composer composer) {
    settings().composer = composer ? std::move(composer) : composeRoot;
}

void Kadro2PanelGraph::useClock(std::shared_ptr<Clock> clock) {
    settings().clock = std::move(clock);
}

std::shared_ptr<Kadro2PanelGraph> Kadro2PanelGraph::adoptOrBuild() {
    MainExecutor::require("Kadro2PanelGraph::adoptOrBuild");
    auto& parked = settings().parked;
    // The limit is exclusive: a graph parked for 4.9 s is adopted, one parked for 5 s is not.
    if (parked && graphClock()->now() - parked->at < parkingTime) {
        auto adopted = std::move(parked->graph);
        parked.reset();
        Log::general().info("[Panel] A closed panel's graph is adopted");
        return adopted;
    }
    return makeMainBound<Kadro2PanelGraph>();
}

Kadro2PanelGraph::Kadro2PanelGraph() : client_(settings().clientMaker()) {
    client_->report(PanelAnalyticsRequest::panelOpened);
    composition_ = settings().composer(client_);
    root_ = composition_.rootView;
    if (root_) root_->setPalette(aroundRootView(root_->palette()));
}

Kadro2PanelGraph::~Kadro2PanelGraph() {
    // A parent widget deletes its children itself, so the view is deleted here only when it has
    // none. The QPointer is null if the view is already gone.
    if (root_ && !root_->parentWidget()) delete root_.data();
}

bool Kadro2PanelGraph::isParked() const {
    const auto& parked = settings().parked;
    return parked && parked->graph.get() == this;
}

void Kadro2PanelGraph::panelDidClose() {
    const auto clock = graphClock();
    settings().parked = Parked{shared_from_this(), clock->now()};
    // The task gets a weak reference, so it does not prolong the graph's life, and the same clock
    // that stamped the parking.
    spawn(MainExecutor::get(), tearDownWhenStillParked(weak_from_this(), clock), "panel graph teardown");
}

asio::awaitable<void> Kadro2PanelGraph::noTasks() {
    co_return;
}

asio::awaitable<void> Kadro2PanelGraph::tearDownWhenStillParked(std::weak_ptr<Kadro2PanelGraph> weak,
                                                                 std::shared_ptr<Clock> clock) {
    auto parking = clock->sleep(parkingTime);
    co_await std::move(parking);
    auto graph = weak.lock();
    auto& parked = settings().parked;
    // Adoption empties the slot, so a task waking afterwards finds no match and leaves the graph
    // running.
    if (!graph || !parked || parked->graph != graph) co_return;
    // Emptied before the first teardown step, so no panel can adopt a half-dismantled graph; the
    // local reference keeps it alive until the end.
    parked.reset();
    auto teardown = graph->tearDown(clock);
    co_await std::move(teardown);
}

asio::awaitable<void> Kadro2PanelGraph::tearDown(std::shared_ptr<Clock> clock) {
    composition_.haltTransport();
    composition_.stopWatching();
    // Checked before sleeping, so without a job there is no pause. A job ending 0.6 s into the
    // wait is noticed at about 0.75 s.
    while (composition_.isJobRunning()) {
        auto pause = clock->sleep(jobPollInterval);
        co_await std::move(pause);
    }
    // Nothing of the root view asks the client anything once it closes.
    auto stopping = composition_.stopTasks();
    co_await std::move(stopping);
    // Cancels a running trust refresh, then closes without a shutdown request.
    auto closing = client_->close();
    co_await std::move(closing);
    // Set only after the client has closed, so isTornDown stays false during the wait for a job.
    tornDown_ = true;
    Log::general().info("[Panel] A closed panel's graph is torn down");
}

} // namespace kadro
