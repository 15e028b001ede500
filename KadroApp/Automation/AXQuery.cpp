/*
 * Finds windows, buttons and menu items in an application's accessibility tree and gives nullopt
 * when nothing fits. Direct lookups go through a node's children one by one, while deeper ones
 * hand a predicate to AXNode::descendants and then sift the candidates. No result is kept between
 * calls, so a caller that needs a current node has to search again. The only shared state is a
 * process-wide flag that holds the window-sharing notice to a single log line.
 */
#include "KadroApp/Automation/AXQuery.h"

#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>
#include <atomic>
#include <charconv>

namespace kadro {

namespace {

// Atomic because checks may run on several threads; it goes from false to true once and is not
// reset.
std::atomic<bool> loggedWindowSharingControl{false};

// The shortest text that reads back as the same double, independent of locale: 160.0 gives "160".
// The buffer is large enough for any double; a failed conversion would give an empty text.
std::string number(double value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

// "nil" can reach the log, because a window of unknown size may still pass as the sharing control.
std::string frameText(const std::optional<AXRect>& frame) {
    if (!frame) return "nil";
    return "(" + number(frame->origin.x) + ", " + number(frame->origin.y) + ", " + number(frame->size.width) +
           ", " + number(frame->size.height) + ")";
}

// Both limits are inclusive: 160 by 60 is small, 161 by 60 is not.
bool isSmall(const AXRect& frame) {
    return frame.size.width <= 160 && frame.size.height <= 60;
}

// The sharing button may carry its name as identifier, title or value, so a match in any of the
// three yields the constant that the caller compares with. Any other button yields its title, or
// "?" without one.
asio::awaitable<std::string> sharingLabel(const AXNode& button) {
    const auto identifier = co_await button.identifier();
    const auto title = co_await button.title();
    const auto value = co_await button.stringValue();
    for (const auto& text : {identifier, title, value})
        if (text == AXQuery::windowSharingButton) co_return std::string(AXQuery::windowSharingButton);
    const auto shown = co_await button.title();
    co_return shown.value_or("?");
}

} // namespace

// A coroutine although it awaits nothing, so that it can be passed directly as the predicate of
// descendants.
asio::awaitable<bool> AXQuery::isButton(const AXNode& node) {
    return node.hasRole("AXButton");
}

asio::awaitable<std::optional<AXNode>> AXQuery::window(AXNode application, std::string title) {
    const auto windows = co_await application.windows();
    for (const auto& window : windows) {
        const auto own = co_await window.title();
        // Compares an optional with a string, so a window without a title never matches, not even
        // when an empty title is asked for.
        if (own == title) co_return window;
    }
    co_return std::nullopt;
}

asio::awaitable<std::optional<AXNode>> AXQuery::windowTitleContains(AXNode application,
                                                                    std::string fragment) {
    const auto windows = co_await application.windows();
    for (const auto& window : windows) {
        const auto own = co_await window.title();
        // An empty fragment is found in every title, so it selects the first window, titled or
        // not.
        if (own.value_or("").find(fragment) != std::string::npos) co_return window;
    }
    co_return std::nullopt;
}

asio::awaitable<std::optional<AXNode>> AXQuery::closeButton(AXNode window) {
    auto own = co_await window.closeButton();
    if (own) co_return own;
    const auto children = co_await window.children();
    for (const auto& child : children) {
        const bool button = co_await isButton(child);
        if (!button) continue;
        const auto subrole = co_await child.subrole();
        if (subrole == std::optional<std::string>("AXCloseButton")) co_return child;
    }
    co_return std::nullopt;
}

// Tests the cheap condition first: a frame known to be too large ends the check before the tree is
// searched. One differently labelled button is enough to reject the window.
asio::awaitable<bool> AXQuery::isWindowSharingControl(AXNode window) {
    const auto frame = co_await window.frame();
    if (frame && !isSmall(*frame)) co_return false;
    auto searching = window.descendants(4, false, isButton);
    auto buttons = co_await std::move(searching);
    // Without this, a small window with no buttons would run through the loop unchallenged and
    // count as the sharing control.
    if (buttons.empty()) co_return false;
    // Bounds the work, as each label can take four awaited attribute reads.
    if (buttons.size() > 8) buttons.erase(buttons.begin() + 8, buttons.end());
    for (const auto& button : buttons) {
        const auto label = co_await sharingLabel(button);
        if (label != windowSharingButton) co_return false;
    }
    // exchange sets the flag and returns its old value in one step, so of several simultaneous
    // checks just one writes the line.
    if (!loggedWindowSharingControl.exchange(true))
        Log::automation().notice("Modal check: ignoring the macOS window-sharing control (screen sharing or "
                                 "recording is on) \u2014 frame=" +
                                 frameText(frame) + ", not a Pro Tools dialog");
    co_return true;
}

bool AXQuery::hasLoggedWindowSharingControl() {
    return loggedWindowSharingControl.load();
}

// Walks the path one title at a time. Below the bar, an item's entries sit in an AXMenu child, so
// each further component takes two steps: Track › Change Track Width › Mono finds Track in the
// bar, then goes through the loop twice. A missing bar, menu or title gives nullopt.
asio::awaitable<std::optional<AXNode>> AXQuery::menuItem(MenuPath path, AXNode application) {
    if (path.components.empty()) co_return std::nullopt;
    const auto bar = co_await application.menuBar();
    if (!bar) co_return std::nullopt;
    auto first = bar->firstChildWithMenuTitle(std::nullopt, path.components.front());
    auto current = co_await std::move(first);
    // A title that was not found leaves current empty, which ends the loop before it is
    // dereferenced.
    for (std::size_t i = 1; current && i < path.components.size(); ++i) {
        auto finding = current->firstChild(std::string("AXMenu"), std::nullopt);
        const auto menu = co_await std::move(finding);
        if (!menu) co_return std::nullopt;
        auto next = menu->firstChildWithMenuTitle(std::nullopt, path.components[i]);
        current = co_await std::move(next);
    }
    co_return current;
}

asio::awaitable<std::vector<std::string>> AXQuery::menuBarTitles(AXNode application) {
    std::vector<std::string> titles;
    const auto bar = co_await application.menuBar();
    if (!bar) co_return titles;
    const auto children = co_await bar->children();
    for (const auto& child : children) {
        auto title = co_await child.title();
        if (title) titles.push_back(std::move(*title));
    }
    co_return titles;
}

namespace {

// A button whose title is one of the labels (held by the caller for the whole search).
asio::awaitable<bool> isListedButton(AXNode node, const std::vector<std::string>& labels) {
    const bool button = co_await AXQuery::isButton(node);
    if (!button) co_return false;
    const auto title = co_await node.title();
    co_return title && std::find(labels.begin(), labels.end(), *title) != labels.end();
}

} // namespace

// Collects the matching buttons in one tree search, then ranks them by label. With the labels
// Delete, OK and a tree holding OK before Delete, the result is Delete.
asio::awaitable<std::optional<AXNode>> AXQuery::button(AXNode root, std::vector<std::string> labelPriority,
                                                       int maxDepth) {
    // Captures by reference the parameter kept in this coroutine's frame, which outlives the
    // awaited search; the predicate must not be used after this call has ended.
    const AXNode::Predicate labelled = [&labelPriority](const AXNode& node) {
        return isListedButton(node, labelPriority);
    };
    auto searching = root.descendants(maxDepth, false, labelled);
    const auto candidates = co_await std::move(searching);
    // Labels form the outer loop, so priority outranks tree position; swapping the loops would
    // return the first listed button in the tree.
    for (const auto& label : labelPriority)
        for (const auto& candidate : candidates) {
            const auto title = co_await candidate.title();
            if (title == label) co_return candidate;
        }
    co_return std::nullopt;
}

} // namespace kadro
