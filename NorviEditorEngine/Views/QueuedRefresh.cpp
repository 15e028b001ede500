/*
 * Folds many requests into one queued call by means of a pending flag in a state shared with the
 * observer and the queued call.
 */
#include "NorviEditorEngine/Views/QueuedRefresh.h"

#include <QMetaObject>
#include <QPointer>

namespace norvi::editor {

// Shared because a queued call can outlive the QueuedRefresh; it then still runs if the owner
// lives.
struct QueuedRefresh::State {
    QPointer<QObject> owner;
    std::function<void()> refresh;
    bool pending = false;
};

QueuedRefresh::QueuedRefresh(QObject* owner, std::function<void()> refresh)
    : state_(std::make_shared<State>(State{owner, std::move(refresh)})) {}

QueuedRefresh::QueuedRefresh(kadro::ObservableObject& model, QObject* owner, std::function<void()> refresh)
    : QueuedRefresh(owner, std::move(refresh)) {
    // Kept for the destructor, which calls the model, so the model must outlive this object.
    model_ = &model;
    token_ = model.observe([state = state_] { request(state); });
}

QueuedRefresh::~QueuedRefresh() {
    if (model_) model_->stopObserving(token_);
}

bool QueuedRefresh::isPending() const noexcept {
    return state_->pending;
}

void QueuedRefresh::request(const std::shared_ptr<State>& state) {
    if (state->pending || !state->owner) return;
    state->pending = true;
    // Queued on the owner: Qt drops the call with it.
    QMetaObject::invokeMethod(
        state->owner.data(),
        [state] {
            // Cleared before the refresh runs, so a request made during it queues another call
            // instead of being lost.
            state->pending = false;
            state->refresh();
        },
        Qt::QueuedConnection);
}

} // namespace norvi::editor
