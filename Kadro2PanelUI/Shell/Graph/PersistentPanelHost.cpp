#include "Kadro2PanelUI/Shell/Graph/PersistentPanelHost.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Shell/Graph/Kadro2PanelGraph.h"

#include <QVBoxLayout>

namespace kadro {

PersistentPanelHost::PersistentPanelHost(std::shared_ptr<Kadro2PanelGraph> graph, QWidget* parent)
    : UndockGrowingView(parent), graph_(std::move(graph)), root_(graph_->controller()) {
    auto* layout = BoxLayouts::column(this, {}, 0);
    if (!root_) return;
    // Out of the previous host, even while that one still exists.
    if (auto* previous = root_->parentWidget(); previous && previous->layout())
        previous->layout()->removeWidget(root_);
    root_->setParent(this);
    layout->addWidget(root_);
    root_->show();
}

PersistentPanelHost::~PersistentPanelHost() {
    // The root view outlives this host; a later host may already have taken it.
    if (holdsRootView()) {
        root_->hide();
        root_->setParent(nullptr);
    }
}

bool PersistentPanelHost::holdsRootView() const {
    return root_ && root_->parentWidget() == this;
}

} // namespace kadro
