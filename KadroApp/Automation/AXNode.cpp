#include "KadroApp/Automation/AXNode.h"

#include "KadroApp/Automation/AutomationText.h"

namespace kadro {

using namespace std::chrono_literals;

std::optional<std::string> AXNode::text(std::string_view name) const {
    auto value = backend_->attribute(id_, name);
    if (auto* text = std::get_if<std::string>(&value)) return std::move(*text);
    return std::nullopt;
}

std::optional<AXNode> AXNode::element(std::string_view name) const {
    const auto value = backend_->attribute(id_, name);
    if (const auto* element = std::get_if<AXElementId>(&value)) return AXNode(backend_, *element);
    return std::nullopt;
}

std::vector<AXNode> AXNode::list(std::string_view name) const {
    const auto value = backend_->attribute(id_, name);
    std::vector<AXNode> out;
    if (const auto* elements = std::get_if<std::vector<AXElementId>>(&value))
        for (AXElementId element : *elements)
            out.emplace_back(backend_, element);
    return out;
}

std::optional<double> AXNode::numberValue() const {
    const auto value = backend_->attribute(id_, "AXValue");
    if (const auto* number = std::get_if<double>(&value)) return *number;
    return std::nullopt;
}

std::optional<AXRect> AXNode::frame() const {
    const auto position = backend_->attribute(id_, "AXPosition");
    const auto* origin = std::get_if<AXPoint>(&position);
    if (!origin) return std::nullopt;
    const auto size = backend_->attribute(id_, "AXSize");
    const auto* extent = std::get_if<AXSize>(&size);
    if (!extent) return std::nullopt;
    return AXRect{*origin, *extent};
}

bool AXNode::setStringValue(std::string_view value) const {
    return backend_->setAttribute(id_, "AXValue", AXValue(std::string(value)));
}

bool AXNode::focus() const {
    return backend_->setAttribute(id_, "AXFocused", AXValue(true));
}

bool AXNode::press() const {
    return backend_->performAction(id_, "AXPress");
}

bool AXNode::isEnabled() const {
    const auto value = backend_->attribute(id_, "AXEnabled");
    if (const auto* enabled = std::get_if<bool>(&value)) return *enabled;
    if (const auto* number = std::get_if<double>(&value)) return *number != 0;
    return true;
}

bool AXNode::showMenu() const {
    backend_->setMessagingTimeout(id_, 50ms);
    return backend_->performAction(id_, "AXShowMenu");
}

std::optional<AXNode> AXNode::firstChild(const std::optional<std::string>& role,
                                         const std::optional<std::string>& title) const {
    for (auto& child : children()) {
        if (role && child.role() != role) continue;
        if (title && child.title() != title) continue;
        return child;
    }
    return std::nullopt;
}

std::string AXNode::normalizedMenuTitle(std::string_view title) {
    std::string out(AutomationText::trimmedSpaces(title));
    for (std::size_t at; (at = out.find("...")) != std::string::npos;)
        out.replace(at, 3, "\u2026");
    return out;
}

std::optional<AXNode> AXNode::firstChildWithMenuTitle(const std::optional<std::string>& role,
                                                      std::string_view menuTitle) const {
    const std::string wanted = normalizedMenuTitle(menuTitle);
    for (auto& child : children()) {
        if (role && child.role() != role) continue;
        const auto title = child.title();
        if (title && normalizedMenuTitle(*title) == wanted) return child;
    }
    return std::nullopt;
}

std::optional<AXNode> AXNode::firstDescendant(int maxDepth, const Predicate& where,
                                              const CancelToken& cancel) const {
    if (where(*this)) return *this;
    if (maxDepth < 1 || cancel.isCancelled()) return std::nullopt;
    for (const auto& child : children())
        if (auto found = child.firstDescendant(maxDepth - 1, where, cancel)) return found;
    return std::nullopt;
}

void AXNode::collectDescendants(int maxDepth, bool descendIntoMatches, const Predicate& where,
                                const CancelToken& cancel, std::vector<AXNode>& into) const {
    if (where(*this)) {
        into.push_back(*this);
        if (!(descendIntoMatches && maxDepth > 0)) return;
    } else if (maxDepth < 1) {
        return;
    }
    if (cancel.isCancelled()) return;
    for (const auto& child : children())
        child.collectDescendants(maxDepth - 1, descendIntoMatches, where, cancel, into);
}

std::vector<AXNode> AXNode::descendants(int maxDepth, bool descendIntoMatches, const Predicate& where,
                                        const CancelToken& cancel) const {
    std::vector<AXNode> out;
    collectDescendants(maxDepth, descendIntoMatches, where, cancel, out);
    return out;
}

std::optional<std::string> AXNode::displayedText() const {
    if (auto value = stringValue()) return value;
    return title();
}

std::string AXNode::logDescription() const {
    std::string out = role().value_or("?");
    if (auto sub = subrole()) out += "(" + *sub + ")";
    return out + " '" + title().value_or("") + "'";
}

} // namespace kadro
