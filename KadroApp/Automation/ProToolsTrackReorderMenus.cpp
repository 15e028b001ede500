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
asio::awaitable<std::string> labelOf(const AXNode& node) {
    auto title = co_await node.title();
    if (title) co_return std::move(*title);
    const auto value = co_await node.stringValue();
    co_return value.value_or("");
}

// Both sides of a comparison have to pass through this: normalizing first makes differently
// composed forms of an accented letter equal, and lower-casing then removes the case difference.
// Comparing a folded text with a raw one would miss matches.
std::string folded(std::string_view text) {
    return UnicodeText::lowerCased(UnicodeText::normalized(text));
}

// Windows are matched by AXNode equality, not by title, because the pop-ups listed here have no
// title to tell them apart.
bool isKnown(const AXNode& window, const std::vector<AXNode>& known) {
    return std::find(known.begin(), known.end(), window) != known.end();
}

// Lists the pop-ups that are not in `known`, in the order the application reports them. `known` is
// a snapshot taken before a menu was opened, so a pop-up that was already on screen is neither
// mistaken for the new menu nor waited on or closed.
asio::awaitable<std::vector<AXNode>> unknownPopUps(const AXNode& application,
                                                   const std::vector<AXNode>& known) {
    auto listing = ProToolsTrackReorder::popUpWindows(application);
    const auto windows = co_await std::move(listing);
    std::vector<AXNode> fresh;
    for (const auto& window : windows)
        if (!isKnown(window, known)) fresh.push_back(window);
    co_return fresh;
}

// The first index whose entry equals `label`, else equals it ignoring case.
std::optional<int> entryIndex(const std::vector<std::string>& entries, std::string_view label) {
    // The exact pass runs over the whole list before case is ignored. With entries "bass", "Bass"
    // and the label "Bass" the answer is 1; a single pass ignoring case would stop at 0. Among
    // equal entries the lowest index wins.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == label) return static_cast<int>(i);
    const std::string wanted = folded(label);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (folded(entries[i]) == wanted) return static_cast<int>(i);
    return std::nullopt;
}

// The probes below read `known` from the waiting caller, which holds it for the whole wait.

// Records in `found` the first unknown pop-up (covering `point` when given).
asio::awaitable<bool> popUpShown(AXNode application, const std::vector<AXNode>& known,
                                 std::optional<AXPoint> point, std::optional<AXNode>& found) {
    // Each try lists the windows afresh. `found` is written only on success, so a failed try
    // leaves it as it was.
    const auto fresh = co_await unknownPopUps(application, known);
    for (const auto& window : fresh) {
        // Without a point the first unknown pop-up is taken as it stands.
        bool covering = true;
        if (point) {
            auto checking = ProToolsTrackReorder::covers(window, *point);
            covering = co_await std::move(checking);
        }
        if (!covering) continue;
        found = window;
        co_return true;
    }
    co_return false;
}

// Records in `found` the item's first child window.
asio::awaitable<bool> childWindowShown(AXNode item, std::optional<AXNode>& found) {
    // Children that are not windows are passed over, so an item whose submenu has not opened yet
    // answers false and the wait tries again.
    const auto children = co_await item.children();
    for (const auto& child : children) {
        const bool window = co_await child.hasRole("AXWindow");
        if (!window) continue;
        found = child;
        co_return true;
    }
    co_return false;
}

// Pop-ups in `known` may stay open; the answer is true as soon as no others are left.
asio::awaitable<bool> popUpsClosed(AXNode application, const std::vector<AXNode>& known) {
    const auto fresh = co_await unknownPopUps(application, known);
    co_return fresh.empty();
}

} // namespace

// Shared by the waits below: true once the probe has answered true, false when the wait ended
// without that. False can also mean that the caller was cancelled, so code that reports a timeout
// checks for cancellation first.
asio::awaitable<bool> ProToolsTrackReorder::poll(Duration limit, Duration interval,
                                                 const std::shared_ptr<Clock>& clock,
                                                 ConditionWait::Condition probe) {
    const ConditionWait wait{limit, interval, clock};
    auto waiting = wait.until(std::move(probe));
    co_return co_await std::move(waiting);
}

// A pop-up menu is recognized by two signs together: the subrole AXDialog and a title that is
// missing or empty. A dialog with a title is left out, which keeps ordinary dialogs from being
// taken for menus and sent Escape.
asio::awaitable<std::vector<AXNode>> ProToolsTrackReorder::popUpWindows(AXNode application) {
    std::vector<AXNode> popUps;
    const auto windows = co_await application.windows();
    for (const auto& window : windows) {
        const auto subrole = co_await window.subrole();
        // A window without a subrole compares unequal here and is skipped too.
        if (subrole != std::optional<std::string>("AXDialog")) continue;
        const auto title = co_await window.title();
        if (title.value_or("").empty()) popUps.push_back(window);
    }
    co_return popUps;
}

// The frame is widened by 4 on each side, with the lower edges included and the upper ones
// excluded. A window at (100, 50) of size 200 by 300 covers x from 96 up to but not including 304,
// and y from 46 up to but not including 354. A window without a frame covers nothing.
asio::awaitable<bool> ProToolsTrackReorder::covers(AXNode window, AXPoint point) {
    const auto frame = co_await window.frame();
    if (!frame) co_return false;
    const double minX = frame->origin.x - 4, minY = frame->origin.y - 4;
    const double maxX = frame->origin.x + frame->size.width + 4,
                 maxY = frame->origin.y + frame->size.height + 4;
    co_return point.x >= minX&& point.x < maxX&& point.y >= minY&& point.y < maxY;
}

// Finds a menu item by label in three passes of falling strictness: equal, starting with the
// title, then containing it with case ignored. "Move to" thus prefers an item of just that name
// over "Move to...", and either over "Remove to".
asio::awaitable<std::optional<AXNode>> ProToolsTrackReorder::item(AXNode menu, std::string title) {
    // Only nodes with a label and a frame qualify; an empty label could never identify an item.
    const AXNode::Predicate labelled = [](const AXNode& node) -> asio::awaitable<bool> {
        const auto label = co_await labelOf(node);
        if (label.empty()) co_return false;
        const auto frame = co_await node.frame();
        co_return frame.has_value();
    };
    auto searching = menu.descendants(4, true, labelled);
    const auto candidates = co_await std::move(searching);
    // Labels are read once into a list parallel to `candidates`, so index i means the same node in
    // both and the passes need no further queries.
    std::vector<std::string> labels;
    for (const auto& candidate : candidates)
        labels.push_back(co_await labelOf(candidate));
    const auto first = [&](auto matches) -> std::optional<AXNode> {
        for (std::size_t i = 0; i < labels.size(); ++i)
            if (matches(labels[i])) return candidates[i];
        return std::nullopt;
    };
    if (auto exact = first([&](const std::string& l) { return l == title; })) co_return exact;
    if (auto prefix = first([&](const std::string& l) { return l.starts_with(title); })) co_return prefix;
    const std::string wanted = folded(title);
    co_return first([&](const std::string& l) { return folded(l).find(wanted) != std::string::npos; });
}

// Keeps the enabled menu items that have a label, in menu order. Positions in this list are what
// walk() turns into arrow key presses, so entries that are disabled or blank must not take up an
// index: "Top", a disabled "A" and "B" give Top 0 and B 1.
asio::awaitable<std::vector<std::string>> ProToolsTrackReorder::readableEntries(AXNode submenu) {
    std::vector<std::string> entries;
    const auto children = co_await submenu.children();
    for (const auto& child : children) {
        const bool menuItem = co_await child.hasRole("AXMenuItem");
        if (!menuItem) continue;
        const bool enabled = co_await child.isEnabled();
        if (!enabled) continue;
        auto label = co_await labelOf(child);
        if (!label.empty()) entries.push_back(std::move(label));
    }
    co_return entries;
}

asio::awaitable<std::optional<ProToolsTrackReorder::Destination>>
ProToolsTrackReorder::destination(std::string name, AXNode submenu) {
    auto reading = readableEntries(submenu);
    auto entries = co_await std::move(reading);
    const auto index = entryIndex(entries, name);
    if (!index) co_return std::nullopt;
    // The index travels with the very list it was found in, so later highlight readings are
    // compared with the same numbering.
    co_return Destination{*index, std::move(entries)};
}

// Gives the highlight as an index into `entries`. Empty means it can't be told: nothing is
// selected, the selected child has no label, or its label is not in the list. Since the match goes
// by label, entries of the same name all resolve to the first of them.
asio::awaitable<std::optional<int>> ProToolsTrackReorder::highlightedIndex(AXNode submenu,
                                                                           std::vector<std::string> entries) {
    const auto selected = co_await submenu.selectedChildren();
    if (selected.empty()) co_return std::nullopt;
    const std::string label = co_await labelOf(selected.front());
    if (label.empty()) co_return std::nullopt;
    co_return entryIndex(entries, label);
}

asio::awaitable<std::optional<AXNode>>
ProToolsTrackReorder::awaitPopUpWindow(AXNode application, std::vector<AXNode> known,
                                       std::optional<AXPoint> point, Duration within, const Input& input) {
    std::optional<AXNode> found;
    // The probe refers to this coroutine's own parameters and `found`; they stay alive because the
    // wait is awaited to its end before returning.
    auto waiting =
        poll(within, input.timing.pollInterval, input.clock,
             [&application, &known, &point, &found] { return popUpShown(application, known, point, found); });
    const bool appeared = co_await std::move(waiting);
    co_return appeared ? found : std::nullopt;
}

asio::awaitable<std::optional<AXNode>> ProToolsTrackReorder::awaitChildWindow(AXNode item,
                                                                              const Input& input) {
    std::optional<AXNode> found;
    auto waiting = poll(input.timing.submenuAppear, input.timing.pollInterval, input.clock,
                        [&item, &found] { return childWindowShown(item, found); });
    const bool appeared = co_await std::move(waiting);
    co_return appeared ? found : std::nullopt;
}

asio::awaitable<bool> ProToolsTrackReorder::awaitPopUpWindowsClosed(AXNode application,
                                                                    std::vector<AXNode> known,
                                                                    const Input& input) {
    auto waiting = poll(input.timing.menuClose, input.timing.pollInterval, input.clock,
                        [&application, &known] { return popUpsClosed(application, known); });
    co_return co_await std::move(waiting);
}

asio::awaitable<void> ProToolsTrackReorder::closePopUpWindows(AXNode application, std::vector<AXNode> known,
                                                              const Input& input) {
    // Checks before each press, so one Escape that closes everything is not followed by a second.
    // A menu with an open submenu may need more than one, and three is the limit.
    for (int pass = 0; pass < 3; ++pass) {
        const auto open = co_await unknownPopUps(application, known);
        if (open.empty()) co_return;
        // The keyboard is asked again on every pass, because the focus can move between presses
        // and Escape would then reach another application.
        auto looking = input.keyboard.isFrontmost();
        const bool inFront = co_await std::move(looking);
        if (!inFront) {
            auto naming = input.keyboard.frontmostBundleIdentifier();
            const auto front = co_await std::move(naming);
            Log::automation().error(
                "ProToolsTrackReorder: Pro Tools lost the focus with a menu open; not pressing Escape into " +
                front);
            // Leaves the loop rather than the method, so the menus still open are listed in the
            // log below.
            break;
        }
        co_await input.keyboard.pressKey(KeyboardKey::escape);
        co_await input.clock->sleep(input.timing.escapePause);
    }
    // A fresh listing is needed, since the last Escape came after the last check. Menus that
    // remain are only logged; nothing is thrown, and the caller goes on to report its own result.
    const auto remaining = co_await unknownPopUps(application, known);
    if (remaining.empty()) co_return;
    std::vector<std::string> descriptions;
    for (const auto& window : remaining)
        descriptions.push_back(co_await window.logDescription());
    Log::automation().error("ProToolsTrackReorder: " + decimalText(remaining.size()) +
                            " menu window(s) would not close: " + AutomationText::list(descriptions));
}

} // namespace kadro
