/*
 * Gives a request two lookup keys: a text of path and span that leaves the clip out, and a hash
 * that takes it in.
 */
#include "KadroShared/Models/Classification/AudioClassificationRequest.h"

#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {
namespace {

std::string position(const std::optional<std::int64_t>& sample) {
    return sample ? decimalText(*sample) : "null";
}

} // namespace

std::string AudioClassificationRequest::cacheKey() const {
    std::string key = fileURL.string();
    // One bound is enough for the suffix: a start of 48000 with no end gives ":48000-null".
    if (!startSample && !endSample) return key;
    return key + ":" + position(startSample) + "-" + position(endSample);
}

} // namespace kadro

std::size_t std::hash<kadro::AudioClassificationRequest>::operator()(
    const kadro::AudioClassificationRequest& r) const noexcept {
    // Takes in the same four fields as the defaulted equality, so equal requests hash alike.
    return kadro::hashValues(r.clipID, r.fileURL, r.startSample, r.endSample);
}
