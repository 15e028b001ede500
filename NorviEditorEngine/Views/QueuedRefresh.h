#pragma once

#include "KadroShared/Core/Managers/ObservableObject.h"

#include <QObject>

#include <functional>
#include <memory>

namespace norvi::editor {

// A widget's deferred refresh: one call of `refresh` on a later turn of the Qt loop, however often it
// is asked for before then, and none once `owner` is gone. Asked for by `request()`, or by each
// will-change notice of an observed object, so the refresh reads the changed state. Stops observing
// when destroyed.
class QueuedRefresh {
public:
    QueuedRefresh(QObject* owner, std::function<void()> refresh);
    QueuedRefresh(kadro::ObservableObject& model, QObject* owner, std::function<void()> refresh);
    ~QueuedRefresh();
    QueuedRefresh(const QueuedRefresh&) = delete;
    QueuedRefresh& operator=(const QueuedRefresh&) = delete;

    void request() { request(state_); }
    bool isPending() const noexcept;

private:
    struct State;
    static void request(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
    kadro::ObservableObject* model_ = nullptr;
    kadro::ObservableObject::Token token_ = 0;
};

} // namespace norvi::editor
