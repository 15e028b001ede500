/*
 * Keeps one clip's preview in a three-phase machine: update() enters Live, gestureEnded() carries
 * the value into PendingCommit, and a cancel, a landed commit or the deferred clear leads back to
 * Idle. Changes made through setPhase() are announced by onChange.
 */
#include "NorviEditorEngine/Views/Waveform/Metal/ClipRenderOverrideStore.h"

#include "KadroShared/Core/Async/MainExecutor.h"

#include <asio/post.hpp>

namespace norvi::editor {

ClipRenderOverrideStore::ClipRenderOverrideStore()
    : self_(std::make_shared<ClipRenderOverrideStore*>(this)) {}

const ClipRenderOverrideStore::Override* ClipRenderOverrideStore::current() const noexcept {
    if (auto* live = std::get_if<Live>(&phase_)) return &live->value;
    if (auto* pending = std::get_if<PendingCommit>(&phase_)) return &pending->value;
    return nullptr;
}

void ClipRenderOverrideStore::setPhase(Phase phase) {
    phase_ = std::move(phase);
    if (onChange) onChange();
}

void ClipRenderOverrideStore::update(const Override& value) {
    if (auto* live = std::get_if<Live>(&phase_); live && live->value == value) return;
    setPhase(Live{value});
}

void ClipRenderOverrideStore::gestureEnded() {
    auto* live = std::get_if<Live>(&phase_);
    if (!live) return;
    // Assigned without setPhase(), so onChange stays silent: current() returns an equal value
    // before and after.
    phase_ = PendingCommit{live->value};
    // Each ended gesture gets its own number. If gesture 1 posts its clear and gesture 2 ends
    // before it runs, the clear carries 1, finds 2 and does nothing.
    const std::int64_t generation = ++generation_;
    std::weak_ptr<ClipRenderOverrideStore*> weak = self_;
    auto main = kadro::MainExecutor::get();
    asio::post(main, [weak, generation, main] {
        asio::post(main, [weak, generation] {
            if (auto self = weak.lock()) (*self)->deferredClear(generation);
        });
    });
}

void ClipRenderOverrideStore::deferredClear(std::int64_t generation) {
    if (generation == generation_ && std::holds_alternative<PendingCommit>(phase_)) setPhase(Idle{});
}

void ClipRenderOverrideStore::gestureCancelled() {
    if (std::holds_alternative<Live>(phase_)) setPhase(Idle{});
}

void ClipRenderOverrideStore::commitLanded() {
    if (std::holds_alternative<PendingCommit>(phase_)) setPhase(Idle{});
}

} // namespace norvi::editor
