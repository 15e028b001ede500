/*
 * Builds notifications with sensible defaults and stands in for the network when they are fetched.
 * The standard makers all go through one function, so they differ only in what their names or
 * arguments say. The fetcher notes the token of each call, parks if told to, and only then takes
 * the next scripted answer. A test can therefore script the answer while a call is already
 * waiting, and let it go on with release().
 */
#pragma once
// Test-only: notifications made in a line, and a fetcher whose answers the test scripts and can hold.
#include "Kadro2PanelUI/Notifications/InAppNotificationsFetching.h"

#include "KadroShared/Core/Async/MainExecutor.h"

#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>

#include <deque>
#include <memory>

namespace kadro::testing {

inline InAppNotification
standardNotification(std::int64_t id,
                     InAppNotification::Delivery delivery = InAppNotification::Delivery::bell,
                     QString title = "Title", QString body = "Body") {
    // The two empty optionals are the button's title and URL, so a plain notification has no
    // button.
    return {id, delivery,
            InAppNotification::Standard{std::move(title), std::move(body), std::nullopt, std::nullopt}};
}

// A standard notification whose button "Read" opens https://kadro.app/read.
inline InAppNotification withCallToAction(std::int64_t id,
                                          InAppNotification::Delivery delivery = InAppNotification::Delivery::bell) {
    auto n = standardNotification(id, delivery, "Title", "A long body");
    auto& s = std::get<InAppNotification::Standard>(n.content);
    s.callToActionTitle = "Read";
    s.callToActionURL = QUrl("https://kadro.app/read");
    return n;
}

inline InAppNotification popupNotification(std::int64_t id) {
    return standardNotification(id, InAppNotification::Delivery::popup);
}

// Pass std::nullopt for an untitled page, as leaving the argument out gives "Page". Width and
// height keep the type's defaults.
inline InAppNotification
customNotification(std::int64_t id, std::optional<QString> title = QString("Page"),
                   InAppNotification::Delivery delivery = InAppNotification::Delivery::bell) {
    InAppNotification::Custom custom;
    custom.source = "<p>page</p>";
    custom.title = std::move(title);
    return {id, delivery, custom};
}

class ScriptedFetcher final : public InAppNotificationsFetching {
public:
    // Answers in order; once they run out, an empty list.
    std::deque<InAppNotificationsResult> answers;
    // One entry per call, an absent token included, so its size is also the call count.
    std::vector<std::optional<std::string>> tokens;
    bool holds = false; // the next call waits for release()

    int calls() const { return int(tokens.size()); }
    // Wakes a call that is already parked. Before that it has no lasting effect, as each held call
    // makes a new gate.
    void release() {
        if (gate_) gate_->cancel();
    }

    asio::awaitable<InAppNotificationsResult> recent(std::optional<std::string> accessToken) override {
        tokens.push_back(std::move(accessToken));
        // Reading the flag also clears it, so only this one call is held.
        if (std::exchange(holds, false)) {
            // The timer never runs out by itself; cancelling it is what ends the wait. The
            // cancellation arrives as an error code, which is dropped, instead of an exception
            // that would end the fetch.
            gate_ = std::make_shared<asio::steady_timer>(MainExecutor::get(),
                                                         asio::steady_timer::time_point::max());
            asio::error_code ignored;
            co_await gate_->async_wait(asio::redirect_error(asio::use_awaitable, ignored));
        }
        if (answers.empty()) co_return std::vector<InAppNotification>{};
        auto answer = std::move(answers.front());
        answers.pop_front();
        co_return answer;
    }

private:
    std::shared_ptr<asio::steady_timer> gate_;
};

} // namespace kadro::testing
