/*
 * Works out, without touching the session, which template track each session name goes to and with
 * how many channels. plan() first drops names that need no route and sets the halves of merged
 * pairs aside. It looks up the remaining names among the project's audio tracks by live name, and
 * only for a name with no hit does it ask fallbackTrack(). An explicit routing then decides the
 * destination before the category settings do, and a name that ends up with no destination gets no
 * route.
 */
#include "KadroApp/Pipeline/Template/TemplateRouting.h"

#include "KadroShared/Core/Utils/StereoSuffix.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <algorithm>

namespace kadro {
namespace {

// `required` holds the template names lower-cased: a template track the naming style re-cased (an
// organise names every session track) is still that template track.
bool isSkippedByName(const std::string& name, const std::set<std::string>& required,
                     const std::unordered_set<std::string>& preexisting) {
    // The template names and the "folder" ending are tested ignoring letter case, while ".dup" and
    // the preexisting names must match exactly: "Drums FOLDER" is skipped, and so is "Kick.dup1".
    const auto lower = UnicodeText::lowerCased(name);
    return required.contains(lower) || lower.ends_with("folder") || name.find(".dup") != std::string::npos ||
           preexisting.contains(name);
}

// The template track a session track goes to: the first explicit routing in the pool (an empty one
// keeps the track where it is), else what the category settings give the chosen track's clips.
std::optional<std::string> routedDestination(const std::vector<const Track*>& pool, const Track& chosen,
                                             const Project& project, const CategorySettings& settings,
                                             const TemplateRouting::Routings& routings) {
    // Several project tracks can share one live name, so the whole pool is searched: a routing on
    // the second track beats the category of the first. An empty routing also ends the search, and
    // plan() then makes no route from it.
    for (const auto* t : pool)
        if (auto it = routings.find(t->id); it != routings.end()) return it->second;
    return settings.templateTrack(project.clipTags(chosen), chosen.category);
}

} // namespace

std::set<std::string> TemplateRouting::requiredTemplateTracks(const CategorySettings& settings,
                                                              const Routings& routings) {
    auto names = settings.allTemplateTrackNames();
    // An empty routing means the track stays where it is, so it names no template track.
    for (const auto& [id, name] : routings)
        if (!name.empty()) names.insert(name);
    return names;
}

TemplateRouting::Plan TemplateRouting::plan(const std::vector<std::string>& sessionTracks,
                                            const Project& project, const CategorySettings& settings,
                                            ImportSettings::NamingStyle namingStyle, const Routings& routings,
                                            const std::vector<std::string>& preexisting,
                                            const std::map<std::string, std::string>& mergedStereo,
                                            const LiveName& liveName) {
    // Lower-cased because isSkippedByName() looks up the lower-cased session name here.
    std::set<std::string> required;
    for (const auto& name : requiredTemplateTracks(settings, routings))
        required.insert(UnicodeText::lowerCased(name));
    const std::unordered_set<std::string> sessionNames(sessionTracks.begin(), sessionTracks.end());
    const std::unordered_set<std::string> before(preexisting.begin(), preexisting.end());
    // Stereo tracks that replaced a mono pair; their routes get two channels whatever the project
    // track behind them says.
    std::unordered_set<std::string> mergedNames;
    for (const auto& [base, stereo] : mergedStereo)
        mergedNames.insert(stereo);

    std::vector<const Track*> audio;
    std::vector<std::string> live;
    std::vector<Track> strangers; // audio tracks whose live name the session does not show
    for (const auto& t : project.tracks) {
        if (t.mediaType != MediaType::audio) continue;
        audio.push_back(&t);
        live.push_back(liveName(t));
        // A track whose live name is shown already has its session track, so it is kept out of the
        // fallback and cannot be claimed by a second name.
        if (!sessionNames.contains(live.back())) strangers.push_back(t);
    }

    Plan plan;
    std::unordered_set<std::string> seen;
    for (const auto& name : sessionTracks) {
        // The name is recorded before the skip test, so a repeated session name yields at most one
        // route or leftover.
        if (!seen.insert(name).second || isSkippedByName(name, required, before)) continue;
        if (auto side = StereoSuffix::of(name); side && mergedStereo.contains(std::string(side->base))) {
            plan.leftovers.push_back(name);
            continue;
        }
        std::vector<const Track*> matching;
        for (std::size_t i = 0; i < audio.size(); ++i)
            if (live[i] == name) matching.push_back(audio[i]);
        std::optional<Track> fallback;
        if (matching.empty())
            fallback = fallbackTrack(name, strangers, sessionNames, namingStyle, mergedStereo);
        // Points into the project or at `fallback`, which is declared in the loop body so that it
        // outlives the uses below.
        const Track* chosen = matching.empty() ? (fallback ? &*fallback : nullptr) : matching.front();
        if (!chosen) continue;
        const auto target = routedDestination(matching.empty() ? std::vector{chosen} : matching, *chosen,
                                              project, settings, routings);
        if (!target || target->empty()) continue;
        plan.routes.push_back({name, *target, mergedNames.contains(name) ? 2 : chosen->channelCount});
    }
    return plan;
}

// Each stage searches all candidates before the next, looser one starts, so an exact name late in
// the list beats a loose match early in it.
std::optional<Track> TemplateRouting::fallbackTrack(const std::string& sessionName,
                                                    const std::vector<Track>& candidates,
                                                    const std::unordered_set<std::string>& sessionNames,
                                                    ImportSettings::NamingStyle namingStyle,
                                                    const std::map<std::string, std::string>& mergedStereo) {
    auto first = [&](auto&& accepts) -> std::optional<Track> {
        auto it = std::find_if(candidates.begin(), candidates.end(), accepts);
        return it == candidates.end() ? std::nullopt : std::optional<Track>(*it);
    };
    if (auto t = first([&](const Track& c) { return c.name == sessionName; })) return t;

    // With both "Kick" and "Kick (Stereo)" in the session, a Pro Tools name of "Kick" does not
    // tell which of the two is meant, so that stage is left out.
    const bool widthTwinShown =
        sessionNames.contains(sessionName + " (Mono)") || sessionNames.contains(sessionName + " (Stereo)");
    if (!widthTwinShown)
        if (auto t = first([&](const Track& c) {
                // A candidate whose own, different name is in the session belongs to that session
                // track and is not taken for this one.
                return c.proToolsName == sessionName &&
                       (c.name == c.proToolsName || sessionNames.empty() || !sessionNames.contains(c.name));
            }))
            return t;

    // Maps a channel half to the track that now stands for it. If `mergedStereo` maps "Gtr" to
    // "Gtr 2", a half with base "Gtr" resolves to "Gtr 2"; without an entry it resolves to "Gtr".
    auto resolves = [&](const std::string& n) {
        const auto side = StereoSuffix::of(n);
        if (!side) return false;
        const std::string base(side->base);
        auto merged = mergedStereo.find(base);
        return (merged == mergedStereo.end() ? base : merged->second) == sessionName;
    };
    if (auto t = first([&](const Track& c) { return resolves(c.name) || resolves(c.proToolsName); }))
        return t;

    // Last resort: the session may show the name as the naming style rewrote it, so both project
    // names are styled before comparing.
    return first([&](const Track& c) {
        return ImportSettings::apply(namingStyle, c.proToolsName) == sessionName ||
               ImportSettings::apply(namingStyle, c.name) == sessionName;
    });
}

} // namespace kadro
