#pragma once
// The user-interface automation played on the stand-in: each gesture acts on the stand-in's window
// model and session (StandInUserInterface), in process. Header-only, for tests that use Asio; the
// stand-in library itself uses none. Waits for dialogs poll on the clock given, a ManualClock in tests.
#include "StandIns/ProTools/Host/StandInHost.h"
#include "StandIns/ProTools/Session/StandInRefusal.h"

#include "KadroApp/ProTools/ProToolsUIAutomating.h"
#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Clock.h"

#include <asio/this_coro.hpp>

#include <algorithm>
#include <chrono>
#include <memory>

namespace standin {

class StandInUIAutomator final : public kadro::ProToolsUIAutomating {
public:
    StandInUIAutomator(StandInHost& host, std::shared_ptr<kadro::Clock> clock,
                       Duration pollInterval = std::chrono::milliseconds(250))
        : host_(host), clock_(std::move(clock)), pollInterval_(pollInterval) {}

    asio::awaitable<void> bringToFront() override {
        act([](SessionStore& s) {
            if (!s.ui.canComeToFront)
                throw StandInUserInterface::Refusal(StandInUserInterface::Refusal::Kind::notFrontmost,
                                                    s.ui.frontmostOther);
        });
        co_return;
    }
    asio::awaitable<kadro::ProToolsVideoWindowClosure> closeVideoWindow() override {
        co_return act([](SessionStore& s) { return s.ui.closeVideoWindow(); });
    }
    asio::awaitable<void> pressTab() override {
        act([](SessionStore& s) { s.ui.pressTab(); });
        co_return;
    }
    asio::awaitable<std::vector<kadro::ProToolsSelectionLink>> prepareProTools() override {
        co_return act([](SessionStore& s) { return s.ui.prepare(); });
    }
    asio::awaitable<std::int64_t> watchForFrameRateAlert(Duration forDuration) override {
        const Duration deadline = clock_->now() + forDuration;
        std::int64_t answered = 0;
        for (;;) {
            answered += act([](SessionStore& s) { return s.ui.answerFrameRateAlerts(); });
            const Duration now = clock_->now();
            if (now >= deadline || cancelled(co_await asio::this_coro::cancellation_state))
                co_return answered;
            auto pause = clock_->sleep(std::min(pollInterval_, deadline - now));
            co_await std::move(pause);
            if (cancelled(co_await asio::this_coro::cancellation_state)) co_return answered;
        }
    }
    asio::awaitable<std::optional<kadro::MissingFilesChoice>>
    answerMissingFiles(Duration within, kadro::MissingFilesChoice preferring) override {
        const Duration deadline = clock_->now() + within;
        for (;;) {
            if (auto choice =
                    act([preferring](SessionStore& s) { return s.ui.answerMissingFiles(preferring); }))
                co_return choice;
            const Duration now = clock_->now();
            if (now >= deadline || cancelled(co_await asio::this_coro::cancellation_state))
                co_return std::nullopt;
            auto pause = clock_->sleep(std::min(pollInterval_, deadline - now));
            co_await std::move(pause);
        }
    }
    asio::awaitable<std::int64_t> dismissAutomationMismatch() override {
        co_return act([](SessionStore& s) { return s.ui.dismissAutomationMismatch(); });
    }
    asio::awaitable<std::int64_t> changeSelectedTracksWidth(bool toStereo) override {
        co_return act(
            [toStereo](SessionStore& s) { return s.ui.changeSelectedTracksWidth(s.require(), toStereo); });
    }
    asio::awaitable<std::vector<std::string>> duplicateSelectedTracks(std::int64_t count) override {
        co_return act([count](SessionStore& s) { return s.ui.duplicateSelectedTracks(s.require(), count); });
    }
    asio::awaitable<void> deleteSelectedTracks() override {
        act([](SessionStore& s) { s.ui.deleteSelectedTracks(s.require()); });
        co_return;
    }
    asio::awaitable<kadro::ProToolsPaletteClick> colorSelection(std::int64_t paletteRow,
                                                                std::int64_t paletteColumn) override {
        co_return act(
            [=](SessionStore& s) { return s.ui.colorSelection(s.require(), paletteRow, paletteColumn); });
    }
    asio::awaitable<bool> closeColorPalette() override {
        co_return act([](SessionStore& s) { return s.ui.closeColorPalette(); });
    }
    asio::awaitable<void> scrollSelectedTrackIntoView(std::string trackName, bool) override {
        act([&](SessionStore& s) { s.ui.scrollSelectedTrackIntoView(s.require(), trackName); });
        co_return;
    }
    asio::awaitable<void> moveSelectedTracks(std::string throughMenuOf, std::string to) override {
        act([&](SessionStore& s) { s.ui.moveSelectedTracks(s.require(), throughMenuOf, to); });
        co_return;
    }

private:
    static bool cancelled(const asio::cancellation_state& state) { return kadro::isCancelled(state); }

    // Runs a gesture under the host's lock; its refusal becomes the automation's error.
    template <class F> auto act(F gesture) -> decltype(gesture(std::declval<SessionStore&>())) {
        using kadro::ProToolsUIAutomationError;
        using Kind = StandInUserInterface::Refusal::Kind;
        try {
            return host_.withSessions(gesture);
        } catch (const StandInRefusal& r) {
            switch (r.kind()) {
            case Kind::notRunning:
                throw ProToolsUIAutomationError::proToolsNotRunning();
            case Kind::notFrontmost:
                throw ProToolsUIAutomationError::notFrontmost(r.text());
            case Kind::menuItemNotFound:
                throw ProToolsUIAutomationError::menuItemNotFound(r.text());
            case Kind::dialogInTheWay:
                throw ProToolsUIAutomationError::dialogInTheWay(r.text());
            case Kind::elementNotFound:
            case Kind::refused:
                break;
            }
            throw ProToolsUIAutomationError::elementNotFound(r.what());
        }
    }

    StandInHost& host_;
    std::shared_ptr<kadro::Clock> clock_;
    Duration pollInterval_;
};

} // namespace standin
