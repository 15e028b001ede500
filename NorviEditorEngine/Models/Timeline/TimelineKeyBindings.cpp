/*
 * Holds the default shortcut for each timeline action and derives changed sets, a listing and a
 * lookup from it. Changes produce a new object, so the shared defaults stay as they are. An action
 * without a shortcut is simply absent from the map, and the listing and the lookup both skip it.
 * Key presses are resolved the other way round, through the reverse map from shortcut to action.
 */
#include "NorviEditorEngine/Models/Timeline/TimelineKeyBindings.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace norvi::editor {

const TimelineKeyBindings& TimelineKeyBindings::defaultBindings() {
    using S = TimelineShortcut;
    using K = KeyShortcut::Key;
    using M = KeyShortcut::Modifier;
    // Built on the first call and shared from then on. It copies the Key strings, which are
    // initialised at program start in another source file, so a static initialiser elsewhere must
    // not call this.
    static const TimelineKeyBindings bindings(Map{
        {S::playPause, {K::space}},
        {S::stop, {".", {M::command}}},
        {S::goToStart, {K::returnKey}},
        {S::goToEnd, {K::returnKey, {M::command}}},
        {S::nudgeBackward, {K::leftArrow}},
        {S::nudgeForward, {K::rightArrow}},
        {S::deleteClip, {K::deleteKey}},
        {S::splitAtPlayhead, {"e", {M::command}}},
        {S::trimLeadingSilence, {"l", {M::command, M::option}}},
        {S::trimTrailingSilence, {"l", {M::command, M::option, M::shift}}},
        {S::addMarker, {"m"}},
        {S::nextMarker, {K::rightArrow, {M::option}}},
        {S::previousMarker, {K::leftArrow, {M::option}}},
        {S::deleteNearestMarker, {K::deleteKey, {M::option}}},
        {S::toggleFollow, {"f", {M::command, M::shift}}},
        {S::toggleLoop, {"l", {M::command}}},
        {S::zoomIn, {"=", {M::command}}},
        {S::zoomOut, {"-", {M::command}}},
        {S::zoomToSelection, {"z"}},
        {S::verticalZoomIn, {"=", {M::command, M::option}}},
        {S::verticalZoomOut, {"-", {M::command, M::option}}},
        {S::clearSelection, {K::escape}},
        {S::soloSelection, {"s"}},
        {S::toggleSnap, {"g", {M::command, M::shift}}},
    });
    return bindings;
}

TimelineKeyBindings TimelineKeyBindings::overriding(
    const std::unordered_map<TimelineShortcut, std::optional<KeyShortcut>>& changes) const {
    // Works on a copy; actions that changes does not mention keep their present shortcut.
    auto next = map;
    for (const auto& [action, shortcut] : changes) {
        // An empty optional unbinds the action instead of restoring its default. Erasing an action
        // that has no binding does nothing.
        if (shortcut)
            next.insert_or_assign(action, *shortcut);
        else
            next.erase(action);
    }
    return TimelineKeyBindings(std::move(next));
}

TimelineKeyBindings TimelineKeyBindings::disabling(const std::set<TimelineShortcut>& actions) const {
    // Disabling is overriding with empty optionals, so both go through the same removal path.
    std::unordered_map<TimelineShortcut, std::optional<KeyShortcut>> changes;
    for (const auto action : actions)
        changes.emplace(action, std::nullopt);
    return overriding(changes);
}

std::vector<TimelineKeyBindings::DocumentedShortcut> TimelineKeyBindings::documented() const {
    std::vector<DocumentedShortcut> rows;
    // Walks the fixed list of actions rather than the map, whose iteration order is unspecified,
    // so rows keep a stable order.
    for (const auto action : TimelineShortcuts::allCases()) {
        const auto bound = map.find(action);
        if (bound == map.end()) continue;
        rows.push_back({action, TimelineShortcuts::title(action), TimelineShortcuts::category(action),
                        bound->second, bound->second.displayString()});
    }
    return rows;
}

std::unordered_map<KeyShortcut, TimelineShortcut> TimelineKeyBindings::reverseMap() const {
    std::unordered_map<KeyShortcut, TimelineShortcut> reverse;
    // emplace keeps an existing entry, so when two actions share a shortcut the one earlier in
    // allCases() gets it. Walking that list instead of the map makes the winner predictable: if an
    // override puts toggleLoop on "m" as well, "m" leads to whichever of toggleLoop and addMarker
    // is listed first.
    for (const auto action : TimelineShortcuts::allCases())
        if (const auto bound = map.find(action); bound != map.end()) reverse.emplace(bound->second, action);
    return reverse;
}

} // namespace norvi::editor

std::size_t std::hash<norvi::editor::TimelineKeyBindings::DocumentedShortcut>::operator()(
    const norvi::editor::TimelineKeyBindings::DocumentedShortcut& row) const noexcept {
    using norvi::editor::TimelineShortcuts;
    // Combines the same five values that documented() puts in a row, the action and category by
    // their raw values.
    return kadro::hashValues(TimelineShortcuts::rawValue(row.action), row.title,
                             TimelineShortcuts::rawValue(row.category), row.shortcut, row.displayString);
}
