#include "KadroApp/Automation/AXQuery.h"

#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>
#include <atomic>
#include <charconv>

namespace kadro {

namespace {

std::atomic<bool> loggedWindowSharingControl{false};

bool isButton(const AXNode& node) {
    return node.role() == std::optional<std::string>("AXButton");
}

std::string number(double value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

std::string frameText(const std::optional<AXRect>& frame) {
    if (!frame) return "nil";
    return "(" + number(frame->origin.x) + ", " + number(frame->origin.y) + ", " + number(frame->size.width) +
           ", " + number(frame->size.height) + ")";
}

bool isSmall(const AXRect& frame) {
    return frame.size.width <= 160 && frame.size.height <= 60;
}

std::string sharingLabel(const AXNode& button) {
    for (const auto& text : {button.identifier(), button.title(), button.stringValue()})
        if (text == AXQuery::windowSharingButton) return std::string(AXQuery::windowSharingButton);
    return button.title().value_or("?");
}

} // namespace

std::optional<AXNode> AXQuery::window(const AXNode& application, std::string_view title) {
    for (auto& window : application.windows())
        if (window.title() == title) return window;
    return std::nullopt;
}

std::optional<AXNode> AXQuery::windowTitleContains(const AXNode& application, std::string_view fragment) {
    for (auto& window : application.windows())
        if (window.title().value_or("").find(fragment) != std::string::npos) return window;
    return std::nullopt;
}

std::optional<AXNode> AXQuery::closeButton(const AXNode& window) {
    if (auto button = window.closeButton()) return button;
    for (auto& child : window.children())
        if (isButton(child) && child.subrole() == std::optional<std::string>("AXCloseButton")) return child;
    return std::nullopt;
}

bool AXQuery::isWindowSharingControl(const AXNode& window) {
    const auto frame = window.frame();
    if (frame && !isSmall(*frame)) return false;
    auto buttons = window.descendants(4, false, isButton);
    if (buttons.empty()) return false;
    if (buttons.size() > 8) buttons.erase(buttons.begin() + 8, buttons.end());
    for (const auto& button : buttons)
        if (sharingLabel(button) != windowSharingButton) return false;
    if (!loggedWindowSharingControl.exchange(true))
        Log::automation().notice("Modal check: ignoring the macOS window-sharing control (screen sharing or "
                                 "recording is on) \u2014 frame=" +
                                 frameText(frame) + ", not a Pro Tools dialog");
    return true;
}

std::optional<AXNode> AXQuery::menuItem(const MenuPath& path, const AXNode& application) {
    if (path.components.empty()) return std::nullopt;
    auto bar = application.menuBar();
    if (!bar) return std::nullopt;
    auto current = bar->firstChildWithMenuTitle(std::nullopt, path.components.front());
    for (std::size_t i = 1; current && i < path.components.size(); ++i) {
        const auto menu = current->firstChild(std::string("AXMenu"), std::nullopt);
        if (!menu) return std::nullopt;
        current = menu->firstChildWithMenuTitle(std::nullopt, path.components[i]);
    }
    return current;
}

std::vector<std::string> AXQuery::menuBarTitles(const AXNode& application) {
    std::vector<std::string> titles;
    if (auto bar = application.menuBar())
        for (const auto& child : bar->children())
            if (auto title = child.title()) titles.push_back(std::move(*title));
    return titles;
}

std::optional<AXNode> AXQuery::button(const AXNode& root, const std::vector<std::string>& labelPriority,
                                      int maxDepth) {
    const auto labelled = [&](const AXNode& node) {
        if (!isButton(node)) return false;
        const auto title = node.title();
        return title && std::find(labelPriority.begin(), labelPriority.end(), *title) != labelPriority.end();
    };
    const auto candidates = root.descendants(maxDepth, false, labelled);
    for (const auto& label : labelPriority)
        for (const auto& candidate : candidates)
            if (candidate.title() == label) return candidate;
    return std::nullopt;
}

} // namespace kadro
