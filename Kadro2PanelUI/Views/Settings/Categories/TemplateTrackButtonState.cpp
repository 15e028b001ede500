/*
 * Turns the draft's category settings into what one row's template-track button displays, and
 * writes a new pick back to the draft. `of` settles the track first, then derives title, icon and
 * tooltip from it. The result is a plain copy: after `pick`, `of` has to run again to show the
 * change.
 */
#include "Kadro2PanelUI/Views/Settings/Categories/TemplateTrackButtonState.h"

#include "KadroShared/Core/Utils/UnicodeText.h"

namespace kadro {

TemplateTrackButtonState TemplateTrackButtonState::of(const SettingsPanelModel& model,
                                                      const SettingsPanelModel::TrackOwner& owner) {
    const CategorySettings& s = model.draft().categorySettings;
    TemplateTrackButtonState state;
    if (owner.bucket) {
        state.chosen = s.bucketTemplateTrack(*owner.bucket, owner.category);
        const auto row = s.bucketRows.find(*owner.bucket);
        // A stored empty name counts as no pick of the row's own, so `picked` stays unset while
        // `chosen` may still carry the fallback.
        if (row != s.bucketRows.end() && row->second.templateTrack && !row->second.templateTrack->empty())
            state.picked = row->second.templateTrack;
    } else {
        state.chosen = s.templateTrack(owner.category);
        state.picked = state.chosen;
    }
    state.isOpening = model.openingTrackOwner() == owner;
    // Opening outranks a routed track in title and icon; the tooltip still names the track.
    if (state.isOpening) {
        state.title = "Opening\u2026";
        state.icon = Icon::progress;
    } else if (!state.chosen) {
        state.title = "Select track";
        state.icon = Icon::none;
    } else {
        // A name of 14 characters stays whole; one of 15 becomes its first 14 and an ellipsis.
        state.title = UnicodeText::characterCount(*state.chosen) > titleLimit
                          ? std::string(UnicodeText::leadingCharacters(*state.chosen, titleLimit)) + "\u2026"
                          : *state.chosen;
        state.icon = Icon::routed;
        state.iconColour = model.trackColor(*state.chosen).value_or(unknownColour);
    }
    state.isTitleTertiary = owner.bucket && !state.chosen && !state.isOpening;
    state.tooltip = state.chosen.value_or("");
    return state;
}

void TemplateTrackButtonState::pick(SettingsPanelModel& model, const SettingsPanelModel::TrackOwner& owner,
                                    const std::optional<std::string>& name) {
    model.editCategories([&](const CategorySettings& s) {
        return owner.bucket ? s.routingBucket(*owner.bucket, name) : s.routing(owner.category, name);
    });
}

} // namespace kadro
