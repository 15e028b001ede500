#pragma once
// The created stereo lane pairs that strays from one side of a source pair land on, for both
// reorganising passes. A stray's twin (same source pair, group and start) follows it onto the lanes its
// other side took where it fits; otherwise it takes the first created pair of its group and width with
// room on both sides, else a new pair. `Group` is what a created pair holds one of (a category, a bucket).
#include "KadroShared/Models/Project/Hashing.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace kadro {

template <class Group> class StereoPairLanes {
public:
    struct Side {
        std::size_t pair = 0;
        bool isLeft = false;
    };
    struct LanePair {
        std::size_t left = 0;
        std::size_t right = 0;
    };
    struct Stray {
        Side side; // of its source pair
        Group group;
        std::int64_t channelCount = 0;
        std::int64_t startSample = 0;
    };

    // The lane `stray` goes on. `fits` says whether it fits on a lane; `newPair` makes a pair of lanes.
    std::size_t laneFor(const Stray& stray, const std::function<bool(std::size_t)>& fits,
                        const std::function<LanePair()>& newPair) {
        const auto sideLane = [&](const LanePair& p) { return stray.side.isLeft ? p.left : p.right; };
        const TwinKey twin{stray.side.pair, stray.group, stray.startSample};
        if (auto recorded = twins_.find(twin); recorded != twins_.end() && fits(sideLane(recorded->second)))
            return sideLane(recorded->second);
        auto& created = created_[PairKey{stray.group, stray.channelCount}];
        for (const auto& pair : created) {
            if (!fits(pair.left) || !fits(pair.right)) continue;
            twins_.try_emplace(twin, pair);
            return sideLane(pair);
        }
        const LanePair pair = newPair();
        created.push_back(pair);
        twins_.try_emplace(twin, pair);
        return sideLane(pair);
    }

private:
    struct PairKey {
        Group group;
        std::int64_t channelCount = 0;
        bool operator==(const PairKey&) const = default;
    };
    struct TwinKey {
        std::size_t pair = 0;
        Group group;
        std::int64_t startSample = 0;
        bool operator==(const TwinKey&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const PairKey& k) const noexcept {
            return hashValues(k.group, k.channelCount);
        }
        std::size_t operator()(const TwinKey& k) const noexcept {
            return hashValues(k.pair, k.group, k.startSample);
        }
    };

    std::unordered_map<PairKey, std::vector<LanePair>, KeyHash> created_;
    std::unordered_map<TwinKey, LanePair, KeyHash> twins_;
};

} // namespace kadro
