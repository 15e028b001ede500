#pragma once
// The application's panel: who it is, how its helper daemon is packaged, how large its view is, how
// long a closed instance's graph is kept, and what its view shows (the instance's graph's root view,
// moved into the view the host asked for).
#include "Kadro2PanelUI/Shell/Graph/Kadro2PanelGraph.h"

#include "NorviQuillonKit/Quillon/PanelContext.h"
#include "NorviQuillonKit/QuillonIdentity/PanelAppearance.h"
#include "NorviQuillonKit/QuillonIdentity/PanelHelper.h"
#include "NorviQuillonKit/QuillonIdentity/PanelIdentity.h"

#include <chrono>
#include <memory>
#include <string_view>

class QWidget;

namespace kadro {

struct Kadro2Panel {
    static constexpr std::string_view panelType = "Kadro2PanelUI.Kadro2Panel";
    using Graph = Kadro2PanelGraph;
    static constexpr std::chrono::seconds graphGracePeriod{5};

    // Built once, on first use; a bad literal is a programming error and stops the process.
    static const quillon::PanelIdentity& identity();
    static quillon::PanelAppearance appearance();
    static quillon::PanelHelper helper();
    static std::shared_ptr<Kadro2PanelGraph> makeGraph() { return Kadro2PanelGraph::adoptOrBuild(); }
    // No host drop tasks: the panel declares no task handler.

    // The instance's graph in a new persistent host.
    static QWidget* makeRootView(const quillon::PanelContext& context);
};

} // namespace kadro
