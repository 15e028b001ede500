#pragma once

#include "KadroShared/Core/Coding/Uuid.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>

namespace norvi::editor {

// The preview placement of a clip being dragged or trimmed; times in seconds, offsets in points.
struct ClipRenderOverride {
    kadro::Uuid clipID;
    double previewStartTime = 0;
    double previewDuration = 0;
    double previewSourceStart = 0;
    double offsetX = 0;
    double offsetY = 0;
    bool operator==(const ClipRenderOverride&) const = default;
};
// The phases of the store.
struct ClipRenderPhaseLive {
    ClipRenderOverride value;
    bool operator==(const ClipRenderPhaseLive&) const = default;
};
struct ClipRenderPhasePendingCommit {
    ClipRenderOverride value;
    bool operator==(const ClipRenderPhasePendingCommit&) const = default;
};
struct ClipRenderPhaseIdle {
    bool operator==(const ClipRenderPhaseIdle&) const = default;
};

// The drag or trim preview of one clip, kept on screen until the engine's edit reaches the overlay.
// Main thread only; the deferred clear runs as two turns of the main executor.
class ClipRenderOverrideStore {
public:
    using Override = ClipRenderOverride;
    using Live = ClipRenderPhaseLive;
    using PendingCommit = ClipRenderPhasePendingCommit;
    using Idle = ClipRenderPhaseIdle;
    using Phase = std::variant<Live, PendingCommit, Idle>;

    ClipRenderOverrideStore();
    ClipRenderOverrideStore(const ClipRenderOverrideStore&) = delete;
    ClipRenderOverrideStore& operator=(const ClipRenderOverrideStore&) = delete;

    const Phase& phase() const noexcept { return phase_; }
    // The override drawn now: the payload of `live` or `pendingCommit`.
    const Override* current() const noexcept;
    std::function<void()> onChange;

    void update(const Override& value);
    void gestureEnded();
    void gestureCancelled();
    void commitLanded();

private:
    void setPhase(Phase phase);
    void deferredClear(std::int64_t generation);

    Phase phase_ = Idle{};
    std::int64_t generation_ = 0;
    std::shared_ptr<ClipRenderOverrideStore*> self_; // weak handles of the deferred clears
};

} // namespace norvi::editor
