/*
 * Runs one browser sign-in at a time: open clears the owner's message line, marks the model
 * waiting and spawns a coroutine, which reports a failure through the same callback and then ends
 * the wait.
 */
#include "Kadro2PanelUI/PanelAccessViews/PanelGoogleButtonModel.h"

#include "Kadro2PanelUI/PanelAccessViews/AccountText.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskHandle.h"

namespace kadro {

PanelGoogleButtonModel::PanelGoogleButtonModel(PanelAccess& access, ErrorLine error)
    : access_(access), error_(std::move(error)) {}

void PanelGoogleButtonModel::setWaiting(bool waiting) {
    if (waiting == isWaiting_) return;
    objectWillChange();
    isWaiting_ = waiting;
}

void PanelGoogleButtonModel::open() {
    if (isWaiting_) return;
    error_(std::nullopt);
    setWaiting(true);
    spawn(MainExecutor::get(), signIn(access_, life_), "browser sign-in");
}

asio::awaitable<void> PanelGoogleButtonModel::signIn(PanelAccess& access, std::weak_ptr<void> alive) {
    std::optional<std::string> failure;
    try {
        auto signing = access.signInWithGoogle();
        co_await std::move(signing);
    } catch (...) {
        failure = AccountText::describe(std::current_exception());
    }
    // The browser step can outlast the model, so up to this check the coroutine uses only its
    // parameters and locals, and members only after it.
    if (alive.expired()) co_return;
    if (failure) error_(failure);
    setWaiting(false);
}

} // namespace kadro
