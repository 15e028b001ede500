/*
 * Stacks a title label, a disabled tool bar and the given panel in one column without gaps; the
 * layout makes all three children of the returned window, so destroying it deletes the panel too.
 */
#include "Kadro2PanelUI/Render/States/HostFrame.h"

#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace kadro {

std::unique_ptr<QWidget> hostFrame(QWidget* panel) {
    auto window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* title = new QLabel(QString::fromUtf8("\u2715  \u2013  \u25A1      Kadro \u2014 instance 1 (kadro-host)"));
    title->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(title);
    auto* toolBar = new QToolBar;
    toolBar->addAction("Stand-in for the plug-in host")->setEnabled(false);
    layout->addWidget(toolBar);
    panel->setFixedSize(342, 765);
    layout->addWidget(panel);
    return window;
}

} // namespace kadro
