/*
 * Gathers what the clip inspector shows into one plain value, taken from the project, the category
 * settings and a few overrides from the caller. make() finds the clip and its track, then derives
 * labels, colour, metadata rows and times; warning() later words the missing fields that make()
 * stored. Names and numbers are copied, so the result holds no pointers into the project.
 */
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/ClipPanelContent.h"

#include "Kadro2PanelUI/Core/Services/Project/ClipMetadataRule.h"

#include "KadroShared/Models/Classification/SubcategoryCatalog.h"
#include "KadroShared/Models/Settings/TrackPaint.h"

#include <algorithm>

namespace kadro {
namespace {

std::string categoryPlainLabel(ClipCategory category) {
    switch (category) {
    case ClipCategory::video: return "Video";
    case ClipCategory::others: return "Others";
    case ClipCategory::unknown: return "Unknown";
    case ClipCategory::sfx: return "SFX";
    case ClipCategory::music: return "Music";
    case ClipCategory::speech: return "Dialogue";
    }
    // Reached only by a value outside the listed cases; with no default label, compilers can warn
    // when a new category is not handled.
    return "Unknown";
}

// True as soon as one category has a bucket; categoryLabelOf() leaves subcategories out of its
// labels until then.
bool bucketsInUse(const CategorySettings& settings) {
    constexpr auto categories = allCases<ClipCategory>();
    return std::any_of(categories.begin(), categories.end(),
                       [&](ClipCategory c) { return !settings.orderedBucketIDs(c).empty(); });
}

bool listsField(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

std::optional<ClipPanelContent> ClipPanelContent::make(const EntityID<Clip>& clipID, const Project& project,
                                                       const CategorySettings& settings,
                                                       const std::optional<std::string>& aafName,
                                                       bool isInCollapsedPair,
                                                       const std::optional<std::string>& laneName) {
    const auto found = project.clips.find(clipID);
    // Gives nothing for an unknown clip ID, and likewise further down for a clip that no track
    // places.
    if (found == project.clips.end()) return std::nullopt;
    const Clip& clip = found->second;
    const Track* track = nullptr;
    const PlacedClip* placement = nullptr;
    // The first track that places the clip wins, and within it the first placement. Both pointers
    // refer into `project`, which is not modified here, so they stay valid to the end of the
    // function.
    for (const auto& t : project.tracks) {
        const auto p = std::find_if(t.clips.begin(), t.clips.end(), [&](const PlacedClip& c) { return c.clipID == clipID; });
        if (p == t.clips.end()) continue;
        track = &t;
        placement = &*p;
        break;
    }
    if (!track) return std::nullopt;

    ClipPanelContent content;
    content.clipID = clip.id;
    content.clipName = clip.name;
    content.trackID = track->id;
    // A lane name replaces only the displayed track name; the original track name below does not
    // use it.
    content.trackName = laneName.value_or(track->name);
    // The category comes from the track, not from the clip, here and for the label and colour.
    content.missingFields = ClipMetadataRule::missingFields(clip, track->category);
    content.channels = channelText(*track, isInCollapsedPair);
    content.categoryLabel = categoryLabelOf(clip, track->category, settings);
    content.categoryColor =
        TrackPaint::ofTrack(settings, TrackPaint::Style::colorPalette, {clip.subcategoryID}, track->category)
            .argb();
    // The most specific source wins: the clip's own AAF name, then the caller's, then the
    // project's name.
    const std::string aaf = clip.sourceAAFName ? *clip.sourceAAFName : aafName ? *aafName : project.name;
    const std::string originalTrack = clip.originalTrackName ? *clip.originalTrackName : track->proToolsName;
    // Row order is display order. The missing flags look up the lower-case field names, while the
    // values are read under the upper-case keys.
    content.metadataRows = {
        {"SCENE", clip.metadataValue("SCENE"), listsField(content.missingFields, "scene")},
        {"TAKE", clip.metadataValue("TAKE"), listsField(content.missingFields, "take")},
        {"CHANNELS", content.channels, false},
        {"SOURCE TC", std::nullopt, false},
        {"ORIGINATOR", clip.metadataValue("originator"), false},
        {"ORIGINAL AAF", aaf, false},
        {"ORIGINAL TRACK NAME", originalTrack, false},
    };
    // A sample rate of 0 or less counts as 1, which avoids dividing by zero. At 48000, a clip
    // starting at sample 96000 and lasting 24000 runs from 2.0 to 2.5 seconds.
    const double rate = double(std::max<std::int64_t>(project.sampleRate, 1));
    content.startSeconds = double(placement->startSample) / rate;
    content.endSeconds = double(placement->startSample + clip.durationSamples) / rate;
    return content;
}

std::string ClipPanelContent::categoryLabelOf(const Clip& clip, ClipCategory category, const CategorySettings& settings) {
    std::string label = categoryPlainLabel(category);
    // Without a subcategory, or with no buckets in use, the plain category stands alone.
    if (!clip.subcategoryID || clip.subcategoryID->empty() || !bucketsInUse(settings)) return label;
    const auto known = SubcategoryCatalog::subcategory(*clip.subcategoryID);
    // An ID that the catalog does not know is shown as it is, so the label still tells
    // subcategories apart.
    return label + " \u00B7 " + (known ? known->name : *clip.subcategoryID);
}

std::string ClipPanelContent::channelText(const Track& of, bool collapsed) {
    // The channel count decides first: 6 gives "6 ch" and 2 gives "Stereo". Below 2, a stereo
    // channel setting or a collapsed pair still reads "Stereo", and the rest "Mono".
    if (of.channelCount >= 3) return std::to_string(of.channelCount) + " ch";
    if (of.channelCount == 2) return "Stereo";
    return of.channel == Track::Channel::stereo || collapsed ? "Stereo" : "Mono";
}

std::optional<std::string> ClipPanelContent::warning() const {
    if (missingFields.empty()) return std::nullopt;
    std::string joined;
    // The separator goes before each field but the first, so "scene" and "take" join as "scene,
    // take".
    for (const auto& field : missingFields) joined += (joined.empty() ? "" : ", ") + field;
    return "Incomplete metadata: missing " + joined + ". Fix in your AAF or fill values here before organize.";
}

} // namespace kadro
