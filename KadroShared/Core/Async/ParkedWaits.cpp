/*
 * Keeps one registry per execution context, so that threads resuming a wait and the context's
 * shutdown settle under one mutex who takes a parked handler.
 */
#include "KadroShared/Core/Async/ParkedWaits.h"

#include <vector>

namespace kadro::detail {

namespace {

// Ties a registry to its context: the context's shutdown drops what is still parked.
class ParkedWaitsService final : public asio::execution_context::service {
public:
    static asio::execution_context::id id;

    explicit ParkedWaitsService(asio::execution_context& context)
        : service(context), waits(std::make_shared<ParkedWaits>()) {}

    void shutdown() override { waits->shutdown(); }

    // Shared, because a wait's target can outlive the context and still calls `remove` from its
    // destructor.
    const std::shared_ptr<ParkedWaits> waits;
};

asio::execution_context::id ParkedWaitsService::id;

} // namespace

std::shared_ptr<ParkedWaits> ParkedWaits::of(asio::execution_context& context) {
    return asio::use_service<ParkedWaitsService>(context).waits;
}

bool ParkedWaits::add(ParkedWait* wait) {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    waits_.insert(wait);
    return true;
}

void ParkedWaits::remove(ParkedWait* wait) {
    std::lock_guard lock(mutex_);
    waits_.erase(wait);
}

void ParkedWaits::shutdown() {
    // Declared outside the locked block, so its owners destroy the handlers after the lock is
    // released; unwinding a coroutine can call back into this registry.
    std::vector<std::shared_ptr<void>> released;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        for (auto* wait : waits_)
            released.push_back(wait->release());
        waits_.clear();
    }
    // The handlers go here, unlocked.
}

} // namespace kadro::detail
