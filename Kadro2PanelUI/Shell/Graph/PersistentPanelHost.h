#pragma once
// The view the host gets for a panel: it takes the graph's root view out of whatever view held it
// before and shows it filling itself, so a reopened panel shows the root view as it was left. The
// root view leaves with the host's destruction and stays the graph's.
#include "Kadro2PanelUI/Shell/Graph/UndockGrowingView.h"

#include <QPointer>

#include <memory>

namespace kadro {

class Kadro2PanelGraph;

class PersistentPanelHost final : public UndockGrowingView {
public:
    explicit PersistentPanelHost(std::shared_ptr<Kadro2PanelGraph> graph, QWidget* parent = nullptr);
    ~PersistentPanelHost() override;

    const std::shared_ptr<Kadro2PanelGraph>& graph() const { return graph_; }
    // True while the graph's root view sits in this host.
    bool holdsRootView() const;

private:
    std::shared_ptr<Kadro2PanelGraph> graph_;
    QPointer<QWidget> root_;
};

} // namespace kadro
