#pragma once
// The lookups every driver shares: windows by title, close buttons, menu items by path, the menu
// bar's titles, a button by label priority, and the system's window-sharing control, which is no
// dialog of Pro Tools.
#include "KadroApp/Automation/AXNode.h"
#include "KadroApp/Automation/MenuPath.h"

#include <asio/awaitable.hpp>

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
    static asio::awaitable<std::optional<AXNode>> window(AXNode application, std::string title);
    // The first window whose title (empty when it has none) contains `fragment`.
    static asio::awaitable<std::optional<AXNode>> windowTitleContains(AXNode application,
                                                                      std::string fragment);
    // The window's close button, else a direct child that is a close button.
    static asio::awaitable<std::optional<AXNode>> closeButton(AXNode window);
    // At most 160 by 60 (or of unknown size) with only window-sharing buttons within four levels. Said
    // once per process in the log.
    static asio::awaitable<bool> isWindowSharingControl(AXNode window);
    // Whether this process has said so already.
    static bool hasLoggedWindowSharingControl();
    // The item at the end of `path`, titles compared as menu titles.
    static asio::awaitable<std::optional<AXNode>> menuItem(MenuPath path, AXNode application);
    // The titled children of the menu bar, in order.
    static asio::awaitable<std::vector<std::string>> menuBarTitles(AXNode application);
    // The button whose title comes first in `labelPriority`, within `maxDepth` levels; the tree order
    // decides among buttons of the same title.
    // Whether the node's role is "AXButton".
    static asio::awaitable<bool> isButton(const AXNode& node);
    static asio::awaitable<std::optional<AXNode>> button(AXNode root, std::vector<std::string> labelPriority,
                                                         int maxDepth);
};

} // namespace kadro
