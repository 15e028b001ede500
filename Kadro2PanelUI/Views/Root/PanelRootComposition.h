#pragma once
// How a panel graph is composed on its daemon client. This build has no composition root yet: the
// root view it makes covers the connection and the trust question only (connection view, the
// permission notice, then a notice that the workspace is not part of this build), polling trust as
// the root view does.
#include "Kadro2PanelUI/Shell/Graph/Kadro2PanelGraph.h"

#include <memory>

namespace kadro {

class PanelRootComposition {
public:
    PanelRootComposition() = delete;

    static constexpr const char* untrustedText =
        "Kadro Extension needs Accessibility permission. Grant it in the system's privacy settings; "
        "the panel follows as soon as it is granted.";
    static constexpr const char* withoutWorkspaceText =
        "Connected to Kadro. This build of the panel has no workspace: its composition root is not "
        "part of it yet.";

    static Kadro2PanelGraph::Composition compose(const std::shared_ptr<KadroPanelClient>& client);
};

} // namespace kadro
