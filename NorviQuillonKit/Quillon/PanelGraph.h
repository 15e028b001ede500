#pragma once

namespace quillon {

// A panel instance's object graph, shared by reference and bound to the main thread. The graph store
// calls `panelDidClose` exactly once, when it drops the graph.
class PanelGraph {
public:
    virtual ~PanelGraph() = default;
    virtual void panelDidClose() {}
};

// The graph of a panel that needs none.
class PanelNoGraph final : public PanelGraph {};

} // namespace quillon
