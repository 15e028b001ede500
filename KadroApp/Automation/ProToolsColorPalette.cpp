/*
 * Opens and closes the palette window and colours the selection through one of its cells. click()
 * goes through open(), table() and cell(), which in turn uses rows(); when a step finds nothing or
 * a press is refused, it falls back to a click on a computed screen point. Nodes are looked up
 * afresh in each call and nothing is kept between calls. Waits that end without success are first
 * checked for cancellation, so that an abort is not reported as a failed step.
 */
#include "KadroApp/Automation/ProToolsColorPalette.h"

#include "KadroApp/Automation/AXQuery.h"
#include "KadroApp/Automation/AutomationText.h"
#include "KadroApp/Automation/MenuPath.h"
#include "KadroApp/Automation/ProToolsMenus.h"
#include "KadroApp/ProTools/ProToolsUIAutomationError.h"
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

namespace {

constexpr const char* paletteTitle = "Color Palette";

asio::awaitable<std::optional<AXNode>> openPalette(const AXNode& application) {
    return AXQuery::windowTitleContains(application, paletteTitle);
}

// Records the palette window, when open, in the caller's `window`.
asio::awaitable<bool> paletteShown(AXNode application, std::optional<AXNode>& window) {
    // `window` is written on each poll, so it holds the node found by the last look. The caller's
    // variable must outlive the wait.
    window = co_await openPalette(application);
    co_return window.has_value();
}

asio::awaitable<bool> paletteGone(AXNode application) {
    const auto still = co_await openPalette(application);
    co_return !still.has_value();
}

std::string cellName(std::int64_t row, std::int64_t column) {
    return std::to_string(row) + "_" + std::to_string(column);
}

const char* paletteAccepted(bool accepted) {
    return accepted ? "true" : "false";
}

AXPoint cellCentre(const AXRect& frame) {
    // The middle of the frame: origin (100, 50) with size 20 × 10 gives (110, 55).
    return {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
}

bool frameHasArea(const AXRect& frame) {
    return frame.size.width > 0 && frame.size.height > 0;
}

// Throws notFrontmost unless Pro Tools is in front, then clicks.
asio::awaitable<void> clickInFront(const ProToolsKeyboard& keyboard, AXPoint point) {
    // The front check comes directly before the click, because the click goes to a point on the
    // screen and would otherwise land in whatever application is there.
    auto checking = keyboard.requireFront();
    co_await std::move(checking);
    co_await keyboard.click(point);
}

void logPaletteClick(std::int64_t row, std::int64_t column, const char* how) {
    Log::automation().info("ProToolsColorPalette: cell " + cellName(row, column) + " clicked " + how);
}

} // namespace

asio::awaitable<AXNode> ProToolsColorPalette::open(AXNode application, ConditionWait wait) {
    const auto already = co_await openPalette(application);
    // close() presses this same menu item, so it works as a toggle: pressing it with the palette
    // already open would close it.
    if (already) co_return *already;
    auto pressing = ProToolsMenus::press(MenuPath::colorPaletteWindow, application);
    const bool accepted = co_await std::move(pressing);
    std::optional<AXNode> window;
    // The condition stores the found window in this frame through the reference, so once the wait
    // succeeds `window` is set and can be dereferenced at the end.
    ConditionWait::Condition shown = [&application, &window] { return paletteShown(application, window); };
    auto waiting = wait.until(std::move(shown));
    const bool opened = co_await std::move(waiting);
    if (!opened) {
        co_await endIfCancelled(); // cut short by the caller: an abort
        Log::automation().error(
            std::string("ProToolsColorPalette: pressed Window \u203A Color Palette (accepted=") +
            paletteAccepted(accepted) + "), no window after " + AutomationText::duration(wait.timeout));
        throw ProToolsUIAutomationError::notVerified("open the Color Palette window");
    }
    co_return *window;
}

asio::awaitable<bool> ProToolsColorPalette::close(AXNode application, ConditionWait wait) {
    const auto open = co_await openPalette(application);
    // Returning before the press matters here, as the toggle would open a palette that was closed.
    if (!open) co_return false;
    auto pressing = ProToolsMenus::press(MenuPath::colorPaletteWindow, application);
    const bool accepted = co_await std::move(pressing);
    ConditionWait::Condition gone = [&application] { return paletteGone(application); };
    auto waiting = wait.until(std::move(gone));
    const bool closed = co_await std::move(waiting);
    if (!closed) {
        // A wait cut short by cancellation also ends with `closed` false, and must not be reported
        // as a palette that would not close.
        co_await endIfCancelled();
        Log::automation().error(
            std::string("ProToolsColorPalette: pressed Window \u203A Color Palette (accepted=") +
            paletteAccepted(accepted) + ") but the palette is still open");
        throw ProToolsUIAutomationError::notVerified("close the Color Palette window");
    }
    Log::automation().info("ProToolsColorPalette: palette closed");
    co_return true;
}

asio::awaitable<std::optional<AXNode>> ProToolsColorPalette::table(AXNode window) {
    const AXNode::Predicate titled = [](const AXNode& node) -> asio::awaitable<bool> {
        const auto title = co_await node.title();
        // The whole title must match. A node without a title compares unequal, so it is passed
        // over.
        co_return title == std::optional<std::string>("Color Palette View");
    };
    auto searching = window.firstDescendant(4, titled);
    co_return co_await std::move(searching);
}

asio::awaitable<std::vector<AXNode>> ProToolsColorPalette::rows(AXNode table) {
    auto listed = co_await table.rows();
    // The table's own row list is used when it has entries. Otherwise the direct children with the
    // row role are collected in their order, which cell() relies on to count rows.
    if (!listed.empty()) co_return listed;
    std::vector<AXNode> out;
    auto children = co_await table.children();
    for (auto& child : children) {
        const bool row = co_await child.hasRole("AXRow");
        if (row) out.push_back(std::move(child));
    }
    co_return out;
}

asio::awaitable<std::optional<AXNode>> ProToolsColorPalette::cell(std::int64_t row, std::int64_t column,
                                                                  AXNode table) {
    auto listing = rows(table);
    const auto all = co_await std::move(listing);
    // Rows and columns count from 1, so with three rows, row 3 is index 2 and row 4 gives no cell.
    // The lower bound is needed too: row 0 would turn into a huge unsigned index.
    if (row < 1 || row > static_cast<std::int64_t>(all.size())) co_return std::nullopt;
    const auto cells = co_await all[static_cast<std::size_t>(row - 1)].children();
    if (column < 1 || column > static_cast<std::int64_t>(cells.size())) co_return std::nullopt;
    co_return cells[static_cast<std::size_t>(column - 1)];
}

asio::awaitable<ProToolsPaletteClick> ProToolsColorPalette::click(std::int64_t row, std::int64_t column,
                                                                  AXNode application,
                                                                  ProToolsKeyboard keyboard,
                                                                  ConditionWait wait) {
    const std::string name = cellName(row, column);
    // Refused before the palette is opened. The later steps test only upper bounds and rely on
    // both numbers being at least 1.
    if (row < 1 || column < 1) throw ProToolsUIAutomationError::elementNotFound("Color Palette cell " + name);
    auto opening = open(application, wait);
    const AXNode window = co_await std::move(opening);
    auto finding = table(window);
    const auto grid = co_await std::move(finding);
    std::optional<AXNode> swatch;
    if (grid) {
        auto locating = cell(row, column, *grid);
        swatch = co_await std::move(locating);
    }
    bool pressed = false;
    std::optional<AXRect> swatchFrame;
    // A press that returns false falls through to the clicks below, while one that throws ends the
    // whole call. The press itself does not need Pro Tools in front, so no check precedes it.
    if (swatch) pressed = co_await swatch->press();
    if (pressed) {
        Log::automation().info("ProToolsColorPalette: cell " + name + " pressed");
        co_return ProToolsPaletteClick::pressedCell;
    }
    if (swatch) swatchFrame = co_await swatch->frame();
    // A frame with no width or height offers no point inside the cell, so the table's grid is
    // tried next.
    if (swatchFrame && frameHasArea(*swatchFrame)) {
        co_await clickInFront(keyboard, cellCentre(*swatchFrame));
        logPaletteClick(row, column, "at its own frame");
        co_return ProToolsPaletteClick::clickedCell;
    }
    std::optional<AXRect> frame;
    if (grid) frame = co_await grid->frame();
    if (frame) {
        auto listing = rows(*grid);
        const auto all = co_await std::move(listing);
        std::vector<AXNode> firstRow;
        if (!all.empty()) firstRow = co_await all.front().children();
        // The column count comes from the first row's cells and falls back to 23 when there is no
        // row or it is empty.
        std::int64_t columns = static_cast<std::int64_t>(firstRow.size());
        if (columns <= 0) columns = defaultColumns;
        // This runs before the area test, so a cell outside the grid is an error and does not
        // reach the fixed offsets. Row 4, for example, is refused however many rows the table
        // lists.
        if (row > gridRows || column > columns)
            throw ProToolsUIAutomationError::elementNotFound("Color Palette cell " + name + " (grid " +
                                                             std::to_string(gridRows) + "\u00D7" +
                                                             std::to_string(columns) + ")");
        if (frameHasArea(*frame)) {
            // The table is split into equal cells and the half step aims at the middle of one. A
            // frame at (100, 200) of 230 × 60 with 23 columns has cells of 10 × 20, so row 2,
            // column 3 is clicked at (125, 230).
            const double width = frame->size.width / static_cast<double>(columns);
            const double height = frame->size.height / gridRows;
            co_await clickInFront(keyboard, {frame->origin.x + (static_cast<double>(column) - 0.5) * width,
                                             frame->origin.y + (static_cast<double>(row) - 0.5) * height});
            logPaletteClick(row, column, "on the table's grid");
            co_return ProToolsPaletteClick::clickedGrid;
        }
    }
    const auto windowFrame = co_await window.frame();
    // Reached when the table is missing, has no frame, or has one without area. The limits are the
    // default grid of 3 × 23, as no layout could be read. Row 2, column 3 lands 66 to the right of
    // and 82 below the window's origin.
    if (row <= gridRows && column <= defaultColumns && windowFrame) {
        co_await clickInFront(keyboard, {windowFrame->origin.x + 20 + static_cast<double>(column - 1) * 23,
                                         windowFrame->origin.y + 65 + static_cast<double>(row - 1) * 17});
        logPaletteClick(row, column, "at V1's fixed offsets");
        co_return ProToolsPaletteClick::clickedV1Offset;
    }
    // What is left here is a window without a frame or a cell beyond the default grid.
    Log::automation().error("ProToolsColorPalette: no address for cell " + name + " (table " +
                            (grid ? "found" : "missing") + ")");
    throw ProToolsUIAutomationError::elementNotFound("Color Palette cell " + name);
}

} // namespace kadro
