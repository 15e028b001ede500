#pragma once

#include "NorviEditorEngine/Views/Motion/EditorSpring.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"
#include "NorviEditorEngine/Views/Motion/ViewTimer.h"

#include "KadroShared/Core/Coding/Uuid.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace norvi::editor {

// Where items of a view (cards, headers) are drawn while their resting places change: an item told to
// slide starts from where it was last drawn and springs into its new place on the view clock, one step
// per 1/60 s, each step naming the items that moved. With reduce motion on, items jump. `Value` is a
// position or a level (adds, subtracts and scales; `Value{}` is no displacement). Main thread only.
template <class Value> class SpringPlacements {
public:
    using Step = std::function<void(const std::vector<kadro::Uuid>&)>;

    SpringPlacements(kadro::Executor main, std::shared_ptr<kadro::Clock> clock, EditorSpring spring, Step step)
        : timer_(std::move(main), std::move(clock)), spring_(spring), settling_(spring.settlingTime()),
          step_(std::move(step)) {}

    // Where `id` is drawn, resting at `rest`. With `slides`, a change of its place slides it there from
    // where it was drawn; without, it goes there at once unless a slide is under way, which then heads
    // for the new place.
    Value place(const kadro::Uuid& id, Value rest, bool slides) {
        const auto drawn = drawn_.find(id);
        auto moving = moving_.find(id);
        if (drawn != drawn_.end() && drawn->second.rest != rest && (slides || moving != moving_.end()) &&
            !ReduceMotion::isOn()) {
            moving_[id] = {drawn->second.at - rest, timer_.now()};
            run();
        } else if (moving != moving_.end() && ReduceMotion::isOn()) {
            moving_.erase(moving);
        }
        const Value at = rest + remaining(id);
        drawn_[id] = {rest, at};
        return at;
    }
    // The displacement of `id` from its rest now.
    Value remaining(const kadro::Uuid& id) const {
        const auto found = moving_.find(id);
        if (found == moving_.end()) return Value{};
        const double t = timer_.now() - found->second.start;
        if (t >= settling_) return Value{};
        return found->second.carry * (1 - spring_.position(t));
    }
    bool isMoving(const kadro::Uuid& id) const { return moving_.contains(id); }
    bool isMoving() const { return !moving_.empty(); }
    // An item that went: it slides no more and its next place is taken as it comes.
    void forget(const kadro::Uuid& id) {
        moving_.erase(id);
        drawn_.erase(id);
    }
    // The spring's length: a slide is over this long after its start.
    double settlingSeconds() const { return settling_; }

private:
    struct Drawn {
        Value rest{}, at{};
    };
    struct Moving {
        Value carry{};
        double start = 0;
    };

    void run() {
        if (timer_.isActive()) return;
        timer_.repeat(std::chrono::microseconds(16667), [this] { tick(); });
    }
    // Items whose slide ended are placed at rest once more, then let go.
    void tick() {
        std::vector<kadro::Uuid> ids, ended;
        const double now = timer_.now();
        for (const auto& [id, moving] : moving_) {
            ids.push_back(id);
            if (now - moving.start >= settling_) ended.push_back(id);
        }
        step_(ids);
        for (const kadro::Uuid& id : ended) {
            const auto found = moving_.find(id);
            if (found != moving_.end() && now - found->second.start >= settling_) moving_.erase(found);
        }
        if (moving_.empty()) timer_.stop();
    }

    ViewTimer timer_;
    EditorSpring spring_;
    double settling_;
    Step step_;
    std::unordered_map<kadro::Uuid, Drawn> drawn_;
    std::unordered_map<kadro::Uuid, Moving> moving_;
};

} // namespace norvi::editor
