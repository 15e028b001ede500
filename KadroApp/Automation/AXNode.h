#pragma once
// One element of another application's user-interface tree: the backend that serves it and the
// element's id. Every read is a fresh, awaited call; nothing is cached. An attribute that cannot be
// read is absent (an unreadable "AXEnabled" reads as enabled), a refused action is false; nothing throws.
#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Protocols/AccessibilityBackend.h"

#include <asio/awaitable.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadro {

struct AXRect {
    AXPoint origin;
    AXSize size;
    bool operator==(const AXRect&) const = default;
};

class AXNode {
public:
    using Predicate = std::function<asio::awaitable<bool>(const AXNode&)>;

    AXNode(std::shared_ptr<AccessibilityBackend> backend, AXElementId id)
        : backend_(std::move(backend)), id_(id) {}

    AXElementId id() const { return id_; }
    const std::shared_ptr<AccessibilityBackend>& backend() const { return backend_; }

    // Each read is awaited while the node lives.
    asio::awaitable<std::optional<std::string>> role() const { return text("AXRole"); }
    asio::awaitable<std::optional<std::string>> subrole() const { return text("AXSubrole"); }
    asio::awaitable<std::optional<std::string>> title() const { return text("AXTitle"); }
    asio::awaitable<std::optional<std::string>> stringValue() const { return text("AXValue"); }
    asio::awaitable<std::optional<std::string>> identifier() const { return text("AXIdentifier"); }
    asio::awaitable<std::optional<std::string>> menuItemMarkChar() const {
        return text("AXMenuItemMarkChar");
    }
    asio::awaitable<std::vector<AXNode>> children() const { return list("AXChildren"); }
    asio::awaitable<std::vector<AXNode>> windows() const { return list("AXWindows"); }
    asio::awaitable<std::optional<AXNode>> menuBar() const { return element("AXMenuBar"); }
    asio::awaitable<std::optional<AXNode>> closeButton() const { return element("AXCloseButton"); }
    asio::awaitable<std::optional<double>> numberValue() const;
    asio::awaitable<std::vector<AXNode>> rows() const { return list("AXRows"); }
    // Present only when both the position and the size can be read.
    asio::awaitable<std::optional<AXRect>> frame() const;
    asio::awaitable<bool> setStringValue(std::string value) const;
    asio::awaitable<bool> focus() const;
    asio::awaitable<bool> press() const;
    asio::awaitable<bool> isEnabled() const;
    asio::awaitable<std::vector<AXNode>> selectedChildren() const { return list("AXSelectedChildren"); }
    // Shortens this element's messaging time-out to 0.05 s (for good), then shows its menu.
    asio::awaitable<bool> showMenu() const;
    // Whether the role reads exactly `wanted` (a literal, or text that outlives the read).
    asio::awaitable<bool> hasRole(std::string_view wanted) const;

    // The first direct child with this role and title (each when given).
    asio::awaitable<std::optional<AXNode>> firstChild(std::optional<std::string> role,
                                                      std::optional<std::string> title) const;
    // The first direct child with this role (when given) whose title matches `menuTitle` once both are
    // trimmed and "..." is read as "…".
    asio::awaitable<std::optional<AXNode>> firstChildWithMenuTitle(std::optional<std::string> role,
                                                                   std::string menuTitle) const;
    // Depth-first pre-order from this node itself, at most `maxDepth` levels below it; a cancelled
    // search stops before descending.
    asio::awaitable<std::optional<AXNode>> firstDescendant(int maxDepth, Predicate where,
                                                           CancelToken cancel = {}) const;
    // Every match in depth-first pre-order, this node included; below a match only with
    // `descendIntoMatches`. A cancelled search keeps what it found.
    asio::awaitable<std::vector<AXNode>> descendants(int maxDepth, bool descendIntoMatches, Predicate where,
                                                     CancelToken cancel = {}) const;

    // The value when present, else the title.
    asio::awaitable<std::optional<std::string>> displayedText() const;
    // Role (or "?"), "(" subrole ")" when present, then " '" title "'".
    asio::awaitable<std::string> logDescription() const;

    bool operator==(const AXNode& other) const { return backend_ == other.backend_ && id_ == other.id_; }

    // Trims white space at both ends and writes "..." as "…".
    static std::string normalizedMenuTitle(std::string_view title);

private:
    // `name` is a literal: it outlives the read.
    asio::awaitable<AXValue> read(std::string_view name) const;
    asio::awaitable<std::optional<std::string>> text(std::string_view name) const;
    asio::awaitable<std::optional<AXNode>> element(std::string_view name) const;
    asio::awaitable<std::vector<AXNode>> list(std::string_view name) const;
    asio::awaitable<void> collectDescendants(int maxDepth, bool descendIntoMatches, const Predicate& where,
                                             const CancelToken& cancel, std::vector<AXNode>& into) const;

    std::shared_ptr<AccessibilityBackend> backend_;
    AXElementId id_;
};

} // namespace kadro

template <> struct std::hash<kadro::AXNode> {
    std::size_t operator()(const kadro::AXNode& node) const noexcept {
        const std::size_t backend = std::hash<const void*>()(node.backend().get());
        return backend ^ (std::hash<kadro::AXElementId>()(node.id()) + 0x9e3779b97f4a7c15ULL +
                          (backend << 6) + (backend >> 2));
    }
};
