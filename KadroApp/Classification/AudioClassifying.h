#pragma once
// Listens to clips: the audio model runners implement it.
#include "KadroShared/Models/Classification/AudioClassificationRequest.h"
#include "KadroShared/Models/Classification/MLClassification.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace kadro {

class AudioClassifying {
public:
    // (requests finished, requests); called only while the batch runs.
    using Progress = std::function<void(std::int64_t done, std::int64_t total)>;
    using Results = std::unordered_map<EntityID<Clip>, MLClassification>;

    virtual ~AudioClassifying() = default;
    // Fails with the runner's error.
    virtual asio::awaitable<MLClassification> classify(AudioClassificationRequest request) = 0;
    // Never fails: a span the runner cannot classify is absent from the map; one entry per clip.
    virtual asio::awaitable<Results> classify(std::vector<AudioClassificationRequest> requests,
                                              Progress progress) = 0;
};

} // namespace kadro
