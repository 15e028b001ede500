#pragma once
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/MainBound.h"
#include "NorviQuillonKit/Quillon/PanelGraph.h"
#include "NorviQuillonKit/Quillon/PanelTaskHandler.h"
#include "NorviQuillonKit/QuillonIdentity/PanelDeclaration.h"

#include <concepts>
#include <memory>

namespace quillon {

// A panel type: its declaration, the type of its per-instance graph and, optionally,
//
//   static std::shared_ptr<Graph> makeGraph();                  // required unless Graph is PanelNoGraph
//   static std::shared_ptr<PanelTaskHandler> taskHandler();     // default: none
//   static constexpr kadro::Duration graphGracePeriod = ...;    // default: zero
template <class P>
concept Panel = PanelDeclaration<P> && std::derived_from<typename P::Graph, PanelGraph>;

template <Panel P> std::shared_ptr<PanelTaskHandler> panelTaskHandlerOf() {
    if constexpr (requires { P::taskHandler(); })
        return P::taskHandler();
    else
        return nullptr;
}

template <Panel P> kadro::Duration panelGracePeriodOf() {
    if constexpr (requires { P::graphGracePeriod; })
        return std::chrono::duration_cast<kadro::Duration>(P::graphGracePeriod);
    else
        return kadro::Duration::zero();
}

template <Panel P> std::shared_ptr<typename P::Graph> panelMakeGraph() {
    if constexpr (requires { P::makeGraph(); }) {
        return P::makeGraph();
    } else {
        static_assert(std::same_as<typename P::Graph, PanelNoGraph>,
                      "a panel with a graph declares makeGraph()");
        return kadro::makeMainBound<PanelNoGraph>();
    }
}

} // namespace quillon
