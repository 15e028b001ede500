#pragma once
#include "Kadro2PanelUI/Render/RenderState.h"

#include <initializer_list>
#include <optional>
#include <vector>

namespace kadro {

// Every state the render program knows. Each screen or component group registers its states from a file
// of its own in States/ with one `RenderStateGroup` object, inside a namespace named after the file
// (`kadro::start_states` in StartStates.cpp): the files are compiled in batches, so an anonymous
// namespace would be shared with the other files of the batch.
class RenderStateRegistry {
public:
    static RenderStateRegistry& shared();

    // A name given twice stops the program: two groups would write the same file.
    void add(RenderState state);
    // Sorted by name.
    std::vector<const RenderState*> states() const;
    const RenderState* find(const std::string& name) const;

private:
    std::vector<RenderState> states_;
};

// Runs the event loop for `milliseconds` (queued refreshes, timers, animations).
void pumpEvents(int milliseconds);

struct RenderStateGroup {
    RenderStateGroup(std::initializer_list<RenderState> states);
};

} // namespace kadro
