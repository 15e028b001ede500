#pragma once
// Presses and ticks Pro Tools' menu items through the accessibility tree (never by opening menus or
// sending keys). A ticked item is one that carries a mark character, whatever it is. Each item is
// pressed at most once per call; whether a tick took is read back, never taken from the press.
#include "KadroApp/Automation/AXNode.h"
#include "KadroApp/Automation/MenuPath.h"
#include "KadroShared/Core/Async/ConditionWait.h"

#include <asio/awaitable.hpp>

#include <optional>
#include <vector>

namespace kadro {

class ProToolsMenus {
public:
    ProToolsMenus() = delete;

    // Presses the first path that exists (even when the press is refused) and returns it; throws
    // menuItemNotFound with the paths joined by " / " when none does.
    static asio::awaitable<MenuPath> pressFirst(std::vector<MenuPath> paths, AXNode application);
    // Whether the press was accepted; throws menuItemNotFound when the item is missing.
    static asio::awaitable<bool> press(MenuPath path, AXNode application);
    // None when the item is missing.
    static asio::awaitable<std::optional<bool>> isChecked(MenuPath path, AXNode application);
    // False when the item already reads `checked` (nothing pressed); true when it was pressed and read
    // back so within the wait; throws menuItemNotFound, or notVerified when it did not read back so
    // (also when cancelled). The path is walked once: the item found is pressed and read back, and the
    // path is walked again only when that item has left the tree.
    static asio::awaitable<bool> setChecked(bool checked, MenuPath path, AXNode application,
                                            ConditionWait wait);
};

} // namespace kadro
