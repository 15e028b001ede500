#pragma once
#include "KadroShared/Core/Managers/ObservableObject.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace kadro {

// Refreshes a widget in one queued step after its model's will-change notices: any number of notices
// before the queued step runs give one refresh, which then reads the changed state.
class QueuedRefresh {
public:
    QueuedRefresh(ObservableObject& model, QObject* owner, std::function<void()> refresh);
    ~QueuedRefresh();
    QueuedRefresh(const QueuedRefresh&) = delete;
    QueuedRefresh& operator=(const QueuedRefresh&) = delete;

    bool isPending() const { return *pending_; }

private:
    ObservableObject& model_;
    ObservableObject::Token token_;
    std::shared_ptr<bool> pending_ = std::make_shared<bool>(false);
};

} // namespace kadro
