#pragma once
// The lookups every driver shares: windows by title, close buttons, menu items by path, the menu
// bar's titles, a button by label priority, and the system's window-sharing control, which is no
// dialog of Pro Tools.
#include "KadroApp/Automation/AXNode.h"
#include "KadroApp/Automation/MenuPath.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadro {

class AXQuery {
public:
    AXQuery() = delete;

    static constexpr std::string_view windowSharingButton = "WindowSharingSessionButton";

    // The first window whose title is exactly `title`.
    static std::optional<AXNode> window(const AXNode& application, std::string_view title);
    // The first window whose title (empty when it has none) contains `fragment`.
    static std::optional<AXNode> windowTitleContains(const AXNode& application, std::string_view fragment);
    // The window's close button, else a direct child that is a close button.
    static std::optional<AXNode> closeButton(const AXNode& window);
    // At most 160 by 60 (or of unknown size) with only window-sharing buttons within four levels. Said
    // once per process in the log.
    static bool isWindowSharingControl(const AXNode& window);
    // The item at the end of `path`, titles compared as menu titles.
    static std::optional<AXNode> menuItem(const MenuPath& path, const AXNode& application);
    // The titled children of the menu bar, in order.
    static std::vector<std::string> menuBarTitles(const AXNode& application);
    // The button whose title comes first in `labelPriority`, within `maxDepth` levels; the tree order
    // decides among buttons of the same title.
    static std::optional<AXNode> button(const AXNode& root, const std::vector<std::string>& labelPriority,
                                        int maxDepth);
};

} // namespace kadro
