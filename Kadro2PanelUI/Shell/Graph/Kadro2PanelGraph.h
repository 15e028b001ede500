#pragma once
// The objects of one open panel: its daemon client, its composition root and the root view over them.
// A graph the store lets go is parked for 5 s, during which the next panel of any instance adopts it
// whole; after that it is torn down in order: playback halted, the session no longer followed, a
// running job waited for (looked at every 0.25 s, without limit), the root view's tasks cancelled and
// waited for, the trust refresh cancelled and the connection closed without asking the daemon to stop.
// Main thread only.
#include "KadroShared/Core/Async/Clock.h"
#include "NorviQuillonKit/Quillon/PanelGraph.h"

#include <QPointer>
#include <QWidget>

#include <asio/awaitable.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kadro {

class KadroPanelClient;

class Kadro2PanelGraph final : public quillon::PanelGraph, public std::enable_shared_from_this<Kadro2PanelGraph> {
public:
    // What a graph holds beside its client: the composition root, the root view over it (the graph
    // owns it) and what the teardown stops.
    struct Composition {
        std::shared_ptr<void> container;
        QWidget* rootView = nullptr;
        std::function<void()> haltTransport = [] {};
        std::function<void()> stopWatching = [] {};
        std::function<bool()> isJobRunning = [] { return false; };
        // Cancels the root view's tasks and ends with them.
        std::function<asio::awaitable<void>()> stopTasks = noTasks;
    };
    using Composer = std::function<Composition(const std::shared_ptr<KadroPanelClient>& client)>;
    using ClientMaker = std::function<std::shared_ptr<KadroPanelClient>()>;

    static constexpr Duration parkingTime = std::chrono::seconds(5);
    static constexpr Duration jobPollInterval = std::chrono::milliseconds(250);

    // The graph parked less than 5 s ago, taken out of the parking; otherwise a new one.
    static std::shared_ptr<Kadro2PanelGraph> adoptOrBuild();
    // For graphs built from now on: how their client is made, how they are composed, and the clock of
    // parking and job polls (the continuous clock unless told otherwise). Empty restores the default.
    static void useClientMaker(ClientMaker maker);
    static void useComposer(Composer composer);
    static void useClock(std::shared_ptr<Clock> clock);

    // A new client reporting the panel's opening, the composition root on it and its root view. Use
    // adoptOrBuild(): a graph lives in a main-bound shared pointer.
    Kadro2PanelGraph();
    ~Kadro2PanelGraph() override;
    Kadro2PanelGraph(const Kadro2PanelGraph&) = delete;
    Kadro2PanelGraph& operator=(const Kadro2PanelGraph&) = delete;

    // Parks the graph and starts its teardown, which runs unless it is adopted within 5 s.
    void panelDidClose() override;

    const std::shared_ptr<KadroPanelClient>& client() const { return client_; }
    const std::shared_ptr<void>& container() const { return composition_.container; }
    // The root view: moved into whichever panel view was built last.
    QWidget* controller() const { return root_; }
    bool isParked() const;
    bool isTornDown() const { return tornDown_; }

private:
    static asio::awaitable<void> noTasks();
    static asio::awaitable<void> tearDownWhenStillParked(std::weak_ptr<Kadro2PanelGraph> weak,
                                                         std::shared_ptr<Clock> clock);
    asio::awaitable<void> tearDown(std::shared_ptr<Clock> clock);

    std::shared_ptr<KadroPanelClient> client_;
    Composition composition_;
    QPointer<QWidget> root_;
    bool tornDown_ = false;
};

} // namespace kadro
