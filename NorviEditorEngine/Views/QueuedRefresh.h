#pragma once

#include "KadroShared/Core/Managers/ObservableObject.h"

#include <QObject>

#include <functional>
#include <memory>

namespace norvi::editor {

// Refreshes a widget in one queued step after an observed object's will-change notices, so the refresh
// reads the changed state; any number of notices before it runs give one refresh. Stops observing when
// destroyed; does nothing once the owner is gone.
class QueuedRefresh {
public:
    QueuedRefresh(kadro::ObservableObject& model, QObject* owner, std::function<void()> refresh);
    ~QueuedRefresh();
    QueuedRefresh(const QueuedRefresh&) = delete;
    QueuedRefresh& operator=(const QueuedRefresh&) = delete;

    bool isPending() const noexcept { return *pending_; }

private:
    kadro::ObservableObject& model_;
    kadro::ObservableObject::Token token_;
    std::shared_ptr<bool> pending_ = std::make_shared<bool>(false);
};

} // namespace norvi::editor
