#pragma once
// User-interface automation against the stand-in's user-interface model, in process or over its
// socket, with the scripting stand-in over real gRPC beside it; every wait on one manual clock that
// the model shares. The test thread runs the main executor.
#include "KadroApp/Automation/AXPermissions.h"
#include "KadroApp/Automation/AXProToolsUIAutomator.h"
#include "KadroApp/Automation/ProToolsAXEnvironment.h"

#include "StandIns/ProTools/StandInTesting/TypedClientFixture.h"

#include "StandIns/ProTools/UI/InProcessUIBackends.h"
#include "StandIns/ProTools/UI/UIModel.h"

#include "KadroApp/ProTools/ProToolsUIAutomationError.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Testing/LogCapture.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>

#include <chrono>
#include <memory>
#include <thread>

namespace kadro::testing {

class AutomationFixture : public norvi::protools::testing::TypedClientFixture {
protected:
    using Id = standin::UIModel::Id;
    using Element = standin::UIModel::Element;

    // Sleeps that wait for the test to advance the clock, so that a test can cancel a parked wait.
    void parkSleeps() { clock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance); }
    // A new model, registry and clock, for the next case of a table.
    void freshModel() {
        clock = std::make_shared<ManualClock>();
        workspace = std::make_shared<standin::StandInWorkspace>();
        model =
            std::make_shared<standin::UIModel>(workspace, standIn.host(), [this] { return clock->now(); });
        backends = std::make_shared<standin::InProcessUIBackends>(model);
    }

    ProToolsAXEnvironment environment() { return environmentOver(backends); }
    template <class Backends> ProToolsAXEnvironment environmentOver(std::shared_ptr<Backends> over) {
        return ProToolsAXEnvironment::live(std::make_shared<AXPermissions>(over), {over, over, over, clock});
    }
    AXProToolsUIAutomator automator() { return AXProToolsUIAutomator(environment()); }

    AXNode node(Id id) const { return AXNode(backends, id); }
    // Pro Tools running and in front; its application node.
    AXNode launchProTools() {
        const auto app = model->launchProTools();
        return node(*model->applicationElementOf(app.processIdentifier));
    }
    // Another application with an empty tree; its application node.
    AXNode otherApplication(const std::string& bundleIdentifier = "com.example.Other", bool front = false) {
        const auto app = model->runApplication(bundleIdentifier, front);
        return node(*model->applicationElementOf(app.processIdentifier));
    }
    Id menuItem(const std::vector<std::string>& path) { return model->menuItem(path).value(); }
    // A session of the tracks "A", "B" and "C", "A" and "B" selected.
    void openThreeTracksTwoSelected() {
        openSession([](standin::StandInSession& s) {
            for (const char* name : {"A", "B", "C"}) {
                standin::StandInTrack t;
                t.name = name;
                t.selected = std::string(name) != "C";
                s.tracks.push_back(t);
            }
        });
    }

    std::vector<std::string> lines(std::string_view prefix = {}) const {
        return log.messages(prefix, "automation");
    }
    std::size_t requestCount() const { return model->requests().size(); }
    // The requests since the `from`-th.
    std::vector<std::string> requestsSince(std::size_t from) const {
        const auto all = model->requests();
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }

    template <class T> ProToolsUIAutomationError uiFailure(asio::awaitable<T> work) {
        try {
            run(std::move(work));
        } catch (const ProToolsUIAutomationError& error) {
            return error;
        }
        ADD_FAILURE() << "expected a ProToolsUIAutomationError";
        return ProToolsUIAutomationError::proToolsNotRunning();
    }

    // Runs `work` until it parks in a sleep of the clock (also work it hands to the worker pool), cancels
    // it there and runs it to its end. The error it ended with, if any; its value is dropped.
    template <class T> std::exception_ptr cancelledWhenParked(asio::awaitable<T> work) {
        // Shared with the work, which may still end after a failed test has given up on it.
        struct Ending {
            asio::cancellation_signal signal;
            bool done = false;
            std::exception_ptr error;
        };
        auto ending = std::make_shared<Ending>();
        io.restart();
        asio::co_spawn(
            io, std::move(work),
            asio::bind_cancellation_slot(ending->signal.slot(), [ending](std::exception_ptr e, auto&&...) {
                ending->done = true;
                ending->error = e;
            }));
        for (int i = 0; i < 10000 && !ending->done && clock->parkedSleeps() == 0; ++i)
            io.poll();
        for (int i = 0; i < 5000 && !ending->done && clock->parkedSleeps() == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            io.poll();
        }
        EXPECT_GT(clock->parkedSleeps(), 0u) << "the work never waited";
        ending->signal.emit(asio::cancellation_type::terminal);
        io.restart();
        for (int i = 0; i < 5000 && !ending->done; ++i) {
            io.poll();
            if (!ending->done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(ending->done);
        return ending->error;
    }

    LogCapture log;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<standin::StandInWorkspace> workspace = std::make_shared<standin::StandInWorkspace>();
    std::shared_ptr<standin::UIModel> model =
        std::make_shared<standin::UIModel>(workspace, standIn.host(), [this] { return clock->now(); });
    std::shared_ptr<standin::InProcessUIBackends> backends =
        std::make_shared<standin::InProcessUIBackends>(model);
};

} // namespace kadro::testing
