#include "Kadro2PanelUI/Views/Visualizer/VisualizerSheet.h"

#include "Kadro2PanelUI/Components/Support/SheetVeil.h"

#include <QVBoxLayout>

namespace kadro {

VisualizerSheet::VisualizerSheet(QWidget* parent, std::function<void()> onCancel)
    : QDialog(parent, Qt::Sheet), onCancel_(std::move(onCancel)) {
    SheetVeil::install(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void VisualizerSheet::setBody(QWidget* body) {
    body->setParent(this);
    layout()->addWidget(body);
}

void VisualizerSheet::reject() {
    if (onCancel_) onCancel_();
}

} // namespace kadro
