// The Color Palette: a 3 × 23 swatch table placed so that every way of reaching a swatch (its press,
// its frame, the table's grid, the first layout's fixed offsets) hits the same cell; a hit colours
// the selected tracks.
#include "StandIns/ProTools/Host/StandInHost.h"
#include "StandIns/ProTools/Session/StandInPalette.h"
#include "StandIns/ProTools/UI/StandInGestureWindows.h"

namespace standin {

namespace {

using Element = UIModel::Element;
using Way = StandInGestureWindows::PaletteWay;

constexpr std::int64_t paletteRows = StandInPalette::rows;
constexpr std::int64_t paletteColumns = StandInPalette::columns;

} // namespace

// Opens the palette, or closes it if it is open. The exchange clears the id before the window is
// removed, so a click arriving in between finds no palette.
void StandInGestureWindows::togglePalette() {
    if (const auto open = locked([this] { return std::exchange(palette_, std::nullopt); })) {
        model_->remove(*open);
        return;
    }
    const PaletteScenario scenario = [this] {
        std::lock_guard lock(mutex_);
        return paletteScenario_;
    }();
    const Id window =
        model_->addWindow(model_->proToolsApplication(), Element{.role = "AXWindow",
                                                                 .subrole = "AXFloatingWindow",
                                                                 .title = "Color Palette",
                                                                 .position = scenario.windowOrigin,
                                                                 .size = kadro::AXSize{560, 120}});
    buildPaletteTable(window);
    // Set only after the table is built; until then clickedAt ignores clicks.
    locked([&] { return palette_ = window; });
}

// Leaves a caller just the clues its scenario allows. Cells have frames only for clickedCell and
// press handlers only for pressedCell; for clickedV1Offset the table also loses its frame and its
// usual title, leaving the window's origin as the starting point.
void StandInGestureWindows::buildPaletteTable(Id window) {
    const PaletteScenario s = [this] {
        std::lock_guard lock(mutex_);
        return paletteScenario_;
    }();
    const kadro::AXPoint origin{s.windowOrigin.x + s.tableOffset.x, s.windowOrigin.y + s.tableOffset.y};
    Element table{.role = "AXTable", .title = "Color Palette View"};
    if (s.way == Way::clickedV1Offset) table.title = "Swatches";
    if (s.way != Way::clickedV1Offset) {
        table.position = origin;
        table.size = s.tableSize;
    }
    const Id tableId = model_->addChild(window, table);
    // The table is divided evenly, and clickedAt repeats the same division. A table 460 wide would
    // give cells 20 wide, with column 3 starting 40 from the left edge.
    const double width = s.tableSize.width / paletteColumns;
    const double height = s.tableSize.height / paletteRows;
    std::weak_ptr<StandInGestureWindows> weak = weak_from_this();
    for (std::int64_t row = 1; row <= paletteRows; ++row) {
        const Id rowId = model_->addChild(tableId, Element{.role = "AXRow"});
        for (std::int64_t column = 1; column <= paletteColumns; ++column) {
            Element cell{.role = "AXButton"};
            if (s.way == Way::clickedCell) {
                cell.position = kadro::AXPoint{origin.x + static_cast<double>(column - 1) * width,
                                               origin.y + static_cast<double>(row - 1) * height};
                cell.size = kadro::AXSize{width, height};
            }
            const Id cellId = model_->addChild(rowId, cell);
            if (s.way == Way::pressedCell) {
                model_->setPressHandler(cellId, [weak, row, column] {
                    if (auto self = weak.lock()) self->paint(row, column);
                });
            } else {
                // A press on these cells is answered with false and has no effect, which leaves
                // clicking as the way to paint.
                model_->setReaction(cellId, UIModel::Reaction{false, UIModel::Reaction::Effect::absent});
            }
        }
    }
}

// Turns a screen point back into a one-based cell, whatever the scenario's way. In a table of 460
// by 60, a point 45 across and 25 down lies in column 45 / 20 + 1 = 3 and row 25 / 20 + 1 = 2, the
// quotients being cut to whole numbers.
void StandInGestureWindows::clickedAt(kadro::AXPoint point) {
    const auto [open, s] = locked([this] { return std::pair(palette_, paletteScenario_); });
    if (!open) return;
    const double x = point.x - (s.windowOrigin.x + s.tableOffset.x);
    const double y = point.y - (s.windowOrigin.y + s.tableOffset.y);
    // Negative offsets are turned away before the cast, which would round -0.5 to 0 and hit the
    // first cell. The right and bottom edges are excluded because they would give a column or row
    // one past the last.
    if (x < 0 || y < 0 || x >= s.tableSize.width || y >= s.tableSize.height) return;
    paint(static_cast<std::int64_t>(y / (s.tableSize.height / paletteRows)) + 1,
          static_cast<std::int64_t>(x / (s.tableSize.width / paletteColumns)) + 1);
}

// Both the press handlers and clickedAt end here. A cell without a palette position is dropped
// silently; otherwise the effect is noted, as "paint 2_3" for row 2 and column 3, even when no
// session is open or no track is selected.
void StandInGestureWindows::paint(std::int64_t row, std::int64_t column) {
    const auto position = StandInPalette::position(row, column);
    if (!position) return;
    host_.withSessions([position](SessionStore& store) {
        if (StandInSession* session = store.current())
            for (auto& track : session->tracks)
                if (track.selected) track.colorIndex = position;
    });
    noteEffect("paint " + std::to_string(row) + "_" + std::to_string(column));
}

} // namespace standin
