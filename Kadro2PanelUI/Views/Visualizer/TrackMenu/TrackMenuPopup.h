#pragma once
// A context menu built from track menu items: icons of the shared set, colour chips, check marks and the
// destructive red. The menu deletes itself once closed.
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackMenuItem.h"

#include <QIcon>

#include <cstdint>
#include <vector>

class QMenu;
class QWidget;

namespace kadro {

class TrackMenuPopup {
public:
    TrackMenuPopup() = delete;

    // A menu of `items` owned by `parent`; not shown yet.
    static QMenu* make(const std::vector<TrackMenuItem>& items, QWidget& parent);
    // A 10 × 10 rounded chip of the ARGB colour (alpha honoured).
    static QIcon swatch(std::uint32_t argb);
};

} // namespace kadro
