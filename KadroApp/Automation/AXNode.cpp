/*
 * Turns untyped attribute values from the accessibility backend into typed answers and searches
 * the element tree with them. Each typed getter awaits one shared read and checks which
 * alternative the value holds; a value of another type counts as absent. Child nodes are built
 * with the same backend pointer as their parent, so a whole search talks to one backend. The
 * searches await one node at a time, in child order, and stop reading as soon as their answer is
 * settled.
 */
#include "KadroApp/Automation/AXNode.h"

#include "KadroApp/Automation/AutomationText.h"

namespace kadro {

using namespace std::chrono_literals;

asio::awaitable<AXValue> AXNode::read(std::string_view name) const {
    auto reading = backend_->attribute(id_, std::string(name));
    co_return co_await std::move(reading);
}

// An attribute that holds a number or a list gives nullopt here, with no conversion to text. A
// numeric "AXValue" is therefore absent as a string and has to be read through numberValue.
asio::awaitable<std::optional<std::string>> AXNode::text(std::string_view name) const {
    auto value = co_await read(name);
    if (auto* text = std::get_if<std::string>(&value)) co_return std::move(*text);
    co_return std::nullopt;
}

asio::awaitable<std::optional<AXNode>> AXNode::element(std::string_view name) const {
    const auto value = co_await read(name);
    if (const auto* element = std::get_if<AXElementId>(&value)) co_return AXNode(backend_, *element);
    co_return std::nullopt;
}

asio::awaitable<std::vector<AXNode>> AXNode::list(std::string_view name) const {
    const auto value = co_await read(name);
    std::vector<AXNode> out;
    // Anything but a list of elements leaves the result empty, so callers cannot tell an
    // unreadable attribute from an element without children.
    if (const auto* elements = std::get_if<std::vector<AXElementId>>(&value))
        for (AXElementId element : *elements)
            out.emplace_back(backend_, element);
    co_return out;
}

asio::awaitable<std::optional<double>> AXNode::numberValue() const {
    const auto value = co_await read("AXValue");
    if (const auto* number = std::get_if<double>(&value)) co_return *number;
    co_return std::nullopt;
}

asio::awaitable<std::optional<AXRect>> AXNode::frame() const {
    const auto position = co_await read("AXPosition");
    const auto* origin = std::get_if<AXPoint>(&position);
    // Without a position the size is not asked for, which saves a call to the other application.
    if (!origin) co_return std::nullopt;
    const auto size = co_await read("AXSize");
    const auto* extent = std::get_if<AXSize>(&size);
    if (!extent) co_return std::nullopt;
    co_return AXRect{*origin, *extent};
}

asio::awaitable<bool> AXNode::setStringValue(std::string value) const {
    auto writing = backend_->setAttribute(id_, "AXValue", AXValue(std::move(value)));
    co_return co_await std::move(writing);
}

asio::awaitable<bool> AXNode::focus() const {
    auto writing = backend_->setAttribute(id_, "AXFocused", AXValue(true));
    co_return co_await std::move(writing);
}

asio::awaitable<bool> AXNode::press() const {
    auto pressing = backend_->performAction(id_, "AXPress");
    co_return co_await std::move(pressing);
}

asio::awaitable<bool> AXNode::isEnabled() const {
    const auto value = co_await read("AXEnabled");
    if (const auto* enabled = std::get_if<bool>(&value)) co_return *enabled;
    // A number is taken as a flag too: 0 means disabled, anything else enabled.
    if (const auto* number = std::get_if<double>(&value)) co_return *number != 0;
    co_return true;
}

asio::awaitable<bool> AXNode::showMenu() const {
    // Set before the action so that the short limit already applies to it.
    co_await backend_->setMessagingTimeout(id_, 50ms);
    auto showing = backend_->performAction(id_, "AXShowMenu");
    co_return co_await std::move(showing);
}

asio::awaitable<bool> AXNode::hasRole(std::string_view wanted) const {
    const auto own = co_await role();
    // An absent role equals no text, not even an empty one.
    co_return own == wanted;
}

asio::awaitable<std::optional<AXNode>> AXNode::firstChild(std::optional<std::string> role,
                                                          std::optional<std::string> title) const {
    const auto kids = co_await children();
    for (const auto& child : kids) {
        if (role) {
            const auto childRole = co_await child.role();
            // Both sides are optionals, so a child whose role cannot be read fails a requested
            // role. The title is then not read at all.
            if (childRole != role) continue;
        }
        if (title) {
            const auto childTitle = co_await child.title();
            if (childTitle != title) continue;
        }
        co_return child;
    }
    co_return std::nullopt;
}

std::string AXNode::normalizedMenuTitle(std::string_view title) {
    std::string out(AutomationText::trimmedSpaces(title));
    // The search restarts after each replacement and ends because every pass removes three dots
    // and adds none. "Save As..." becomes "Save As…", and four dots become "…" followed by one
    // dot.
    for (std::size_t at; (at = out.find("...")) != std::string::npos;)
        out.replace(at, 3, "\u2026");
    return out;
}

asio::awaitable<std::optional<AXNode>> AXNode::firstChildWithMenuTitle(std::optional<std::string> role,
                                                                       std::string menuTitle) const {
    const std::string wanted = normalizedMenuTitle(menuTitle);
    const auto kids = co_await children();
    for (const auto& child : kids) {
        if (role) {
            const auto childRole = co_await child.role();
            if (childRole != role) continue;
        }
        const auto title = co_await child.title();
        // A child without a readable title is no match, even when the wanted title is empty.
        if (title && normalizedMenuTitle(*title) == wanted) co_return child;
    }
    co_return std::nullopt;
}

asio::awaitable<std::optional<AXNode>> AXNode::firstDescendant(int maxDepth, Predicate where,
                                                               CancelToken cancel) const {
    const bool matches = co_await where(*this);
    if (matches) co_return *this;
    // Checked after this node was tested, so a match already in hand is returned despite a cancel.
    // With maxDepth 0 this node alone is tested.
    if (maxDepth < 1 || cancel.isCancelled()) co_return std::nullopt;
    const auto kids = co_await children();
    for (const auto& child : kids) {
        // Each level down lowers the limit by one: from maxDepth 2, children search with 1 and
        // grandchildren with 0. The first hit ends the loop, leaving later siblings unread.
        auto searching = child.firstDescendant(maxDepth - 1, where, cancel);
        auto found = co_await std::move(searching);
        if (found) co_return found;
    }
    co_return std::nullopt;
}

// The references stay valid because descendants keeps the predicate, token and result vector in
// its own coroutine frame until this call has finished.
asio::awaitable<void> AXNode::collectDescendants(int maxDepth, bool descendIntoMatches,
                                                 const Predicate& where, const CancelToken& cancel,
                                                 std::vector<AXNode>& into) const {
    const bool matches = co_await where(*this);
    if (matches) {
        into.push_back(*this);
        // A match is recorded before the depth and cancel checks, so it is kept even at the last
        // level. Without descendIntoMatches its whole subtree is skipped.
        if (!(descendIntoMatches && maxDepth > 0)) co_return;
    } else if (maxDepth < 1) {
        co_return;
    }
    if (cancel.isCancelled()) co_return;
    const auto kids = co_await children();
    for (const auto& child : kids)
        co_await child.collectDescendants(maxDepth - 1, descendIntoMatches, where, cancel, into);
}

asio::awaitable<std::vector<AXNode>> AXNode::descendants(int maxDepth, bool descendIntoMatches,
                                                         Predicate where, CancelToken cancel) const {
    std::vector<AXNode> out;
    co_await collectDescendants(maxDepth, descendIntoMatches, where, cancel, out);
    co_return out;
}

asio::awaitable<std::optional<std::string>> AXNode::displayedText() const {
    auto value = co_await stringValue();
    // An empty string still counts as a value, so the title is used only when no text value could
    // be read.
    if (value) co_return value;
    co_return co_await title();
}

asio::awaitable<std::string> AXNode::logDescription() const {
    const auto ownRole = co_await role();
    // Missing parts never stop the text: a node with no readable attribute at all gives "? ''".
    std::string out = ownRole.value_or("?");
    const auto sub = co_await subrole();
    if (sub) out += "(" + *sub + ")";
    const auto ownTitle = co_await title();
    co_return out + " '" + ownTitle.value_or("") + "'";
}

} // namespace kadro
