/*
 * Answers classification requests from a cache that lives on one strand and so has no lock.
 * classify() moves the work there, where the cache is asked first and `find` runs only on a miss.
 */
#include "KadroApp/Classification/Kelvrin/KelvrinVerdicts.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/Isolated.h"

namespace kadro {

KelvrinVerdicts::KelvrinVerdicts(Executor executor) : strand_(asio::make_strand(std::move(executor))) {}

asio::awaitable<MLClassification> KelvrinVerdicts::classify(AudioClassificationRequest request, Find find) {
    auto body = isolated(strand_, classifyOnStrand(std::move(request), std::move(find)));
    co_return co_await std::move(body);
}

asio::awaitable<MLClassification> KelvrinVerdicts::classifyOnStrand(AudioClassificationRequest request, Find find) {
    const auto key = request.cacheKey();
    if (auto hit = cache_.find(key); hit != cache_.end()) co_return hit->second;
    auto finding = find(request);
    // A failure leaves here before keep(), so nothing is stored and a later request for the span
    // tries again.
    const auto found = co_await std::move(finding);
    co_return keep(key, found);
}

// The pointer goes to the map's own entry: later insertions leave it valid, but a keep() under the
// same key changes what it points to.
const MLClassification* KelvrinVerdicts::kept(const std::string& key) const {
    const auto hit = cache_.find(key);
    return hit == cache_.end() ? nullptr : &hit->second;
}

MLClassification KelvrinVerdicts::keep(const std::string& key, const KelvrinLightOutput& found) {
    auto classification = found.classification();
    cache_[key] = classification;
    return classification;
}

asio::awaitable<AudioClassifying::Results> KelvrinVerdicts::batch(asio::awaitable<AudioClassifying::Results> body) {
    auto guarded = cooperative(isolated(strand_, std::move(body)));
    co_return co_await std::move(guarded);
}

} // namespace kadro
