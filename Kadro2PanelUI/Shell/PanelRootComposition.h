#pragma once
// How a panel graph is composed on its daemon client: the composition root, the root view's model over
// its services (with the root view's own start, arrangement and session-data models), the root view,
// and what tearing the graph down stops.
#include "Kadro2PanelUI/Shell/Graph/Kadro2PanelGraph.h"

#include <memory>

namespace kadro {

class AppContainer;
class PanelUpdateStore;
struct SettingsWindowServices;

class PanelRootComposition {
public:
    PanelRootComposition() = delete;

    static Kadro2PanelGraph::Composition compose(const std::shared_ptr<KadroPanelClient>& client);
    // The same over another update store than the process's (the render program's scripted releases).
    static Kadro2PanelGraph::Composition compose(const std::shared_ptr<KadroPanelClient>& client,
                                                 PanelUpdateStore& updates);
    // The settings window's record, filled from the container.
    static SettingsWindowServices settingsWindow(const std::shared_ptr<AppContainer>& container);
};

} // namespace kadro
