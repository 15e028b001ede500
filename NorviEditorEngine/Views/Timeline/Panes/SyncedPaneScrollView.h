#pragma once

#include "NorviEditorEngine/Views/Timeline/Panes/PaneScrollView.h"

#include <QPointer>

namespace norvi::editor {

// A pane that follows another (the ruler horizontally, the track list vertically): it never scrolls
// from the wheel itself but hands wheel events to `wheelTarget`, dropping them without one.
class SyncedPaneScrollView final : public PaneScrollView {
public:
    using PaneScrollView::PaneScrollView;
    QPointer<QWidget> wheelTarget;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace norvi::editor
