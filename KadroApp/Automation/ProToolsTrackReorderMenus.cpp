// The pop-up menu windows of track moves: listing, covering a point, items, entries, highlight, and
// the waits for them to appear and close.
#include "KadroApp/Automation/AutomationText.h"
#include "KadroApp/Automation/ProToolsTrackReorder.h"
#include "KadroShared/Core/Async/ConditionWait.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <algorithm>

namespace kadro {

namespace {

// The title when present (even empty), else the string value, else empty.
std::string labelOf(const AXNode& node) {
    if (auto title = node.title()) return *title;
    return node.stringValue().value_or("");
}

std::string folded(std::string_view text) {
    return UnicodeText::lowerCased(UnicodeText::normalized(text));
}

bool isKnown(const AXNode& window, const std::vector<AXNode>& known) {
    return std::find(known.begin(), known.end(), window) != known.end();
}

std::vector<AXNode> unknownPopUps(const AXNode& application, const std::vector<AXNode>& known) {
    std::vector<AXNode> fresh;
    for (auto& window : ProToolsTrackReorder::popUpWindows(application))
        if (!isKnown(window, known)) fresh.push_back(window);
    return fresh;
}

// The first index whose entry equals `label`, else equals it ignoring case.
std::optional<int> entryIndex(const std::vector<std::string>& entries, std::string_view label) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == label) return static_cast<int>(i);
    const std::string wanted = folded(label);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (folded(entries[i]) == wanted) return static_cast<int>(i);
    return std::nullopt;
}

} // namespace

asio::awaitable<bool> ProToolsTrackReorder::poll(Duration limit, Duration interval,
                                                 const std::shared_ptr<Clock>& clock,
                                                 std::function<bool()> probe) {
    const ConditionWait wait{limit, interval, clock};
    auto waiting = wait.until([probe = std::move(probe)]() -> asio::awaitable<bool> { co_return probe(); });
    co_return co_await std::move(waiting);
}

std::vector<AXNode> ProToolsTrackReorder::popUpWindows(const AXNode& application) {
    std::vector<AXNode> popUps;
    for (auto& window : application.windows())
        if (window.subrole() == std::optional<std::string>("AXDialog") && window.title().value_or("").empty())
            popUps.push_back(window);
    return popUps;
}

bool ProToolsTrackReorder::covers(const AXNode& window, AXPoint point) {
    const auto frame = window.frame();
    if (!frame) return false;
    const double minX = frame->origin.x - 4, minY = frame->origin.y - 4;
    const double maxX = frame->origin.x + frame->size.width + 4,
                 maxY = frame->origin.y + frame->size.height + 4;
    return point.x >= minX && point.x < maxX && point.y >= minY && point.y < maxY;
}

std::optional<AXNode> ProToolsTrackReorder::item(const AXNode& menu, std::string_view title) {
    const auto candidates = menu.descendants(
        4, true, [](const AXNode& node) { return !labelOf(node).empty() && node.frame().has_value(); });
    std::vector<std::string> labels;
    for (const auto& candidate : candidates)
        labels.push_back(labelOf(candidate));
    const auto first = [&](auto matches) -> std::optional<AXNode> {
        for (std::size_t i = 0; i < labels.size(); ++i)
            if (matches(labels[i])) return candidates[i];
        return std::nullopt;
    };
    if (auto exact = first([&](const std::string& l) { return l == title; })) return exact;
    if (auto prefix = first([&](const std::string& l) { return l.starts_with(title); })) return prefix;
    const std::string wanted = folded(title);
    return first([&](const std::string& l) { return folded(l).find(wanted) != std::string::npos; });
}

std::vector<std::string> ProToolsTrackReorder::readableEntries(const AXNode& submenu) {
    std::vector<std::string> entries;
    for (const auto& child : submenu.children()) {
        if (child.role() != std::optional<std::string>("AXMenuItem") || !child.isEnabled()) continue;
        if (auto label = labelOf(child); !label.empty()) entries.push_back(std::move(label));
    }
    return entries;
}

std::optional<ProToolsTrackReorder::Destination> ProToolsTrackReorder::destination(std::string_view name,
                                                                                   const AXNode& submenu) {
    auto entries = readableEntries(submenu);
    const auto index = entryIndex(entries, name);
    if (!index) return std::nullopt;
    return Destination{*index, std::move(entries)};
}

std::optional<int> ProToolsTrackReorder::highlightedIndex(const AXNode& submenu,
                                                          const std::vector<std::string>& entries) {
    const auto selected = submenu.selectedChildren();
    if (selected.empty()) return std::nullopt;
    const std::string label = labelOf(selected.front());
    if (label.empty()) return std::nullopt;
    return entryIndex(entries, label);
}

asio::awaitable<std::optional<AXNode>>
ProToolsTrackReorder::awaitPopUpWindow(AXNode application, std::vector<AXNode> known,
                                       std::optional<AXPoint> point, Duration within, const Input& input) {
    std::optional<AXNode> found;
    auto waiting = poll(within, input.timing.pollInterval, input.clock, [&] {
        for (auto& window : unknownPopUps(application, known))
            if (!point || covers(window, *point)) {
                found = window;
                return true;
            }
        return false;
    });
    const bool appeared = co_await std::move(waiting);
    co_return appeared ? found : std::nullopt;
}

asio::awaitable<std::optional<AXNode>> ProToolsTrackReorder::awaitChildWindow(AXNode item,
                                                                              const Input& input) {
    std::optional<AXNode> found;
    auto waiting = poll(input.timing.submenuAppear, input.timing.pollInterval, input.clock, [&] {
        for (auto& child : item.children())
            if (child.role() == std::optional<std::string>("AXWindow")) {
                found = child;
                return true;
            }
        return false;
    });
    const bool appeared = co_await std::move(waiting);
    co_return appeared ? found : std::nullopt;
}

asio::awaitable<bool> ProToolsTrackReorder::awaitPopUpWindowsClosed(AXNode application,
                                                                    std::vector<AXNode> known,
                                                                    const Input& input) {
    auto waiting = poll(input.timing.menuClose, input.timing.pollInterval, input.clock,
                        [&] { return unknownPopUps(application, known).empty(); });
    co_return co_await std::move(waiting);
}

asio::awaitable<void> ProToolsTrackReorder::closePopUpWindows(AXNode application, std::vector<AXNode> known,
                                                              const Input& input) {
    for (int pass = 0; pass < 3; ++pass) {
        if (unknownPopUps(application, known).empty()) co_return;
        if (!input.keyboard.isFrontmost()) {
            Log::automation().error(
                "ProToolsTrackReorder: Pro Tools lost the focus with a menu open; not pressing Escape into " +
                input.keyboard.frontmostBundleIdentifier());
            break;
        }
        co_await input.keyboard.pressKey(KeyboardKey::escape);
        co_await input.clock->sleep(input.timing.escapePause);
    }
    const auto remaining = unknownPopUps(application, known);
    if (remaining.empty()) co_return;
    std::vector<std::string> descriptions;
    for (const auto& window : remaining)
        descriptions.push_back(window.logDescription());
    Log::automation().error("ProToolsTrackReorder: " + decimalText(remaining.size()) +
                            " menu window(s) would not close: " + AutomationText::list(descriptions));
}

} // namespace kadro
