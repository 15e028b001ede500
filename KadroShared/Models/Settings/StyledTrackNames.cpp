/*
 * Works out which track names a naming style changes and what each becomes once clashes are
 * settled. One function collects the changed names and has TrackNameDedupe settle them against the
 * session's other names. The other treats its list as the whole session and maps the results back
 * onto every entry.
 */
#include "KadroShared/Models/Settings/StyledTrackNames.h"

#include "KadroShared/Models/Project/TrackNameDedupe.h"

#include <algorithm>
#include <map>

namespace kadro {

std::vector<StyledTrackNames::Rename> StyledTrackNames::renames(const std::vector<std::string>& names,
                                                                const std::set<std::string>& taken,
                                                                ImportSettings::NamingStyle style,
                                                                const std::set<std::string>& kept) {
    std::vector<std::string> from, styled;
    for (const auto& name : names) {
        auto made = ImportSettings::apply(style, name);
        // Each changed name enters `from` once, so `from` and `styled` stay matched index by
        // index.
        if (made == name || kept.contains(name) || std::find(from.begin(), from.end(), name) != from.end())
            continue;
        from.push_back(name);
        styled.push_back(std::move(made));
    }
    if (from.empty()) return {};
    std::vector<std::string> others;
    // A name about to change gives up its text: with "a" becoming "b" and "b" becoming "c", "b" is
    // not counted as taken against "a".
    for (const auto& name : taken)
        if (std::find(from.begin(), from.end(), name) == from.end()) others.push_back(name);
    const auto targets = TrackNameDedupe::names(styled, others);
    std::vector<Rename> out;
    for (std::size_t i = 0; i < from.size(); ++i)
        out.push_back({std::move(from[i]), std::move(styled[i]), targets[i]});
    return out;
}

std::vector<std::string> StyledTrackNames::of(const std::vector<std::string>& names,
                                              ImportSettings::NamingStyle style,
                                              const std::set<std::string>& kept) {
    std::map<std::string, std::string> renamed;
    for (auto& r : renames(names, std::set<std::string>(names.begin(), names.end()), style, kept))
        renamed.emplace(std::move(r.from), std::move(r.to));
    std::vector<std::string> out;
    for (const auto& name : names) {
        const auto found = renamed.find(name);
        // Repeated entries all get the same new name.
        out.push_back(found == renamed.end() ? name : found->second);
    }
    return out;
}

} // namespace kadro
