/*
 * Collects the render states that group objects register, hands them out by name or sorted, and
 * gives the event loop time between drawing steps.
 */
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kadro {

RenderStateRegistry& RenderStateRegistry::shared() {
    // Built on first use, so groups constructed during static initialisation can register whatever
    // order their files are initialised in.
    static RenderStateRegistry registry;
    return registry;
}

void RenderStateRegistry::add(RenderState state) {
    if (find(state.name)) {
        std::fprintf(stderr, "render state \"%s\" registered twice\n", state.name.c_str());
        std::abort();
    }
    states_.push_back(std::move(state));
}

std::vector<const RenderState*> RenderStateRegistry::states() const {
    std::vector<const RenderState*> out;
    // The pointers lead into the vector and hold only until the next add().
    for (const auto& state : states_) out.push_back(&state);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

const RenderState* RenderStateRegistry::find(const std::string& name) const {
    auto it = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s.name == name; });
    return it == states_.end() ? nullptr : &*it;
}

void pumpEvents(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    // At least one pass runs, even for 0 milliseconds.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (timer.elapsed() < milliseconds);
}

RenderStateGroup::RenderStateGroup(std::initializer_list<RenderState> states) {
    for (const auto& state : states) RenderStateRegistry::shared().add(state);
}

} // namespace kadro
