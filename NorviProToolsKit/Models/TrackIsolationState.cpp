/*
 * Reads one track's name and its solo, mute and solo-safe flags from a JSON track-list entry,
 * where the flags sit in a nested object.
 */
#include "NorviProToolsKit/Models/TrackIsolationState.h"

#include "NorviProToolsKit/Models/PTSLReplyValues.h"

namespace norvi::protools {

namespace values = PTSLReplyValues;

std::optional<TrackIsolationState> TrackIsolationState::fromEntry(const kadro::Json& entry) {
    auto name = values::text(values::member(entry, "name"));
    if (!name || name->empty()) return std::nullopt;
    // Used when the entry has no attributes, so the flag reads below need no case of their own.
    static const kadro::Json none;
    const auto* found = values::member(entry, "track_attributes");
    const auto& attributes = found ? *found : none;
    auto flag = [&](std::string_view key) {
        return values::boolean(values::member(attributes, key)).value_or(false);
    };
    return TrackIsolationState{std::move(*name), flag("is_soloed"), flag("is_muted"), flag("is_soloed_safe")};
}

} // namespace norvi::protools
