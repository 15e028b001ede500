#include "KadroApp/Automation/ProToolsColorPalette.h"

#include "KadroApp/Automation/AXQuery.h"
#include "KadroApp/Automation/AutomationText.h"
#include "KadroApp/Automation/MenuPath.h"
#include "KadroApp/Automation/ProToolsMenus.h"
#include "KadroApp/ProTools/ProToolsUIAutomationError.h"
#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

namespace {

constexpr const char* paletteTitle = "Color Palette";

std::optional<AXNode> openPalette(const AXNode& application) {
    return AXQuery::windowTitleContains(application, paletteTitle);
}

std::string cellName(std::int64_t row, std::int64_t column) {
    return std::to_string(row) + "_" + std::to_string(column);
}

const char* paletteAccepted(bool accepted) {
    return accepted ? "true" : "false";
}

AXPoint cellCentre(const AXRect& frame) {
    return {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
}

bool frameHasArea(const AXRect& frame) {
    return frame.size.width > 0 && frame.size.height > 0;
}

// Throws notFrontmost unless Pro Tools is in front, then clicks.
asio::awaitable<void> clickInFront(const ProToolsKeyboard& keyboard, AXPoint point) {
    if (!keyboard.isFrontmost())
        throw ProToolsUIAutomationError::notFrontmost(keyboard.frontmostBundleIdentifier());
    co_await keyboard.click(point);
}

void logPaletteClick(std::int64_t row, std::int64_t column, const char* how) {
    Log::automation().info("ProToolsColorPalette: cell " + cellName(row, column) + " clicked " + how);
}

} // namespace

asio::awaitable<AXNode> ProToolsColorPalette::open(AXNode application, ConditionWait wait) {
    if (auto window = openPalette(application)) co_return *window;
    const bool accepted = ProToolsMenus::press(MenuPath::colorPaletteWindow, application);
    std::optional<AXNode> window;
    ConditionWait::Condition shown = [&]() -> asio::awaitable<bool> {
        window = openPalette(application);
        co_return window.has_value();
    };
    auto waiting = wait.until(std::move(shown));
    const bool opened = co_await std::move(waiting);
    if (!opened) {
        Log::automation().error(
            std::string("ProToolsColorPalette: pressed Window \u203A Color Palette (accepted=") +
            paletteAccepted(accepted) + "), no window after " + AutomationText::duration(wait.timeout));
        throw ProToolsUIAutomationError::notVerified("open the Color Palette window");
    }
    co_return *window;
}

asio::awaitable<bool> ProToolsColorPalette::close(AXNode application, ConditionWait wait) {
    if (!openPalette(application)) co_return false;
    const bool accepted = ProToolsMenus::press(MenuPath::colorPaletteWindow, application);
    ConditionWait::Condition gone = [&]() -> asio::awaitable<bool> {
        co_return !openPalette(application).has_value();
    };
    auto waiting = wait.until(std::move(gone));
    const bool closed = co_await std::move(waiting);
    if (!closed) {
        Log::automation().error(
            std::string("ProToolsColorPalette: pressed Window \u203A Color Palette (accepted=") +
            paletteAccepted(accepted) + ") but the palette is still open");
        throw ProToolsUIAutomationError::notVerified("close the Color Palette window");
    }
    Log::automation().info("ProToolsColorPalette: palette closed");
    co_return true;
}

std::optional<AXNode> ProToolsColorPalette::table(const AXNode& window) {
    return window.firstDescendant(4, [](const AXNode& node) {
        return node.title() == std::optional<std::string>("Color Palette View");
    });
}

std::vector<AXNode> ProToolsColorPalette::rows(const AXNode& table) {
    auto listed = table.rows();
    if (!listed.empty()) return listed;
    std::vector<AXNode> out;
    for (auto& child : table.children())
        if (child.role() == std::optional<std::string>("AXRow")) out.push_back(std::move(child));
    return out;
}

std::optional<AXNode> ProToolsColorPalette::cell(std::int64_t row, std::int64_t column, const AXNode& table) {
    const auto all = rows(table);
    if (row < 1 || row > static_cast<std::int64_t>(all.size())) return std::nullopt;
    const auto cells = all[static_cast<std::size_t>(row - 1)].children();
    if (column < 1 || column > static_cast<std::int64_t>(cells.size())) return std::nullopt;
    return cells[static_cast<std::size_t>(column - 1)];
}

asio::awaitable<ProToolsPaletteClick> ProToolsColorPalette::click(std::int64_t row, std::int64_t column,
                                                                  AXNode application,
                                                                  ProToolsKeyboard keyboard,
                                                                  ConditionWait wait) {
    const std::string name = cellName(row, column);
    if (row < 1 || column < 1) throw ProToolsUIAutomationError::elementNotFound("Color Palette cell " + name);
    auto opening = open(application, wait);
    const AXNode window = co_await std::move(opening);
    const auto grid = table(window);
    const auto swatch = grid ? cell(row, column, *grid) : std::nullopt;
    if (swatch && swatch->press()) {
        Log::automation().info("ProToolsColorPalette: cell " + name + " pressed");
        co_return ProToolsPaletteClick::pressedCell;
    }
    if (const auto frame = swatch ? swatch->frame() : std::nullopt; frame && frameHasArea(*frame)) {
        co_await clickInFront(keyboard, cellCentre(*frame));
        logPaletteClick(row, column, "at its own frame");
        co_return ProToolsPaletteClick::clickedCell;
    }
    if (const auto frame = grid ? grid->frame() : std::nullopt) {
        const auto all = rows(*grid);
        std::int64_t columns = all.empty() ? 0 : static_cast<std::int64_t>(all.front().children().size());
        if (columns <= 0) columns = defaultColumns;
        if (row > gridRows || column > columns)
            throw ProToolsUIAutomationError::elementNotFound("Color Palette cell " + name + " (grid " +
                                                             std::to_string(gridRows) + "\u00D7" +
                                                             std::to_string(columns) + ")");
        if (frameHasArea(*frame)) {
            const double width = frame->size.width / static_cast<double>(columns);
            const double height = frame->size.height / gridRows;
            co_await clickInFront(keyboard, {frame->origin.x + (static_cast<double>(column) - 0.5) * width,
                                             frame->origin.y + (static_cast<double>(row) - 0.5) * height});
            logPaletteClick(row, column, "on the table's grid");
            co_return ProToolsPaletteClick::clickedGrid;
        }
    }
    const auto windowFrame = window.frame();
    if (row <= gridRows && column <= defaultColumns && windowFrame) {
        co_await clickInFront(keyboard, {windowFrame->origin.x + 20 + static_cast<double>(column - 1) * 23,
                                         windowFrame->origin.y + 65 + static_cast<double>(row - 1) * 17});
        logPaletteClick(row, column, "at V1's fixed offsets");
        co_return ProToolsPaletteClick::clickedV1Offset;
    }
    Log::automation().error("ProToolsColorPalette: no address for cell " + name + " (table " +
                            (grid ? "found" : "missing") + ")");
    throw ProToolsUIAutomationError::elementNotFound("Color Palette cell " + name);
}

} // namespace kadro
