/*
 * Compares a template's rows with a session's tracks by name and plans which tracks to delete and
 * in what order. Rows and tracks are matched through canonical(), which ignores case, outer spaces
 * and a closing channel format, whereas folder relations use exact names. verdict() tells how the
 * two sides meet, duplicates() finds the tracks behind given names, and deletionOrder() splits
 * tracks into those to delete and those to keep. Nothing here holds state or changes the session;
 * the results are plans for the caller.
 */
#include "KadroApp/Pipeline/Template/TemplateReconciliation.h"

#include "KadroShared/Core/Utils/UnicodeText.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace kadro {

namespace {

// Tab and the Unicode space separators (Zs), as UTF-8; line breaks are not among them.
constexpr std::array<std::string_view, 18> horizontalSpaces{
    "\t",     " ",      "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
    "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u202F", "\u205F", "\u3000"};

std::string_view trimmedOfSpaces(std::string_view text) {
    // Passes repeat until one cuts nothing, because different kinds of space can be mixed in any
    // order. Whole UTF-8 sequences are removed, so no character is split. The result points into
    // the caller's text and must not outlive it.
    for (bool cut = true; cut && !text.empty();) {
        cut = false;
        for (auto space : horizontalSpaces) {
            if (text.starts_with(space)) {
                text.remove_prefix(space.size());
                cut = true;
            }
            if (text.ends_with(space)) {
                text.remove_suffix(space.size());
                cut = true;
            }
        }
    }
    return text;
}

// Entries must be lower case, because the text looked up here is lowered first.
const std::set<std::string, std::less<>> channelFormats{"mono",  "stereo", "lcr",   "quad", "lcrs", "5.0",
                                                        "5.1",   "6.0",    "6.1",   "7.0",  "7.1",  "7.0.2",
                                                        "7.1.2", "7.0.4",  "7.1.4", "9.1.6"};

std::string_view withoutChannelFormat(std::string_view name) {
    const auto open = name.rfind('(');
    if (!name.ends_with(')') || open == std::string_view::npos) return name;
    // The name ends with ")" and the last "(" comes before it, so the length cannot fall below
    // zero; "()" gives 0.
    const auto inside = trimmedOfSpaces(name.substr(open + 1, name.size() - open - 2));
    if (!channelFormats.contains(UnicodeText::lowerCased(inside))) return name;
    // "Drums (Stereo)" becomes "Drums" and "Vox (Lead)" stays. One format is cut at most: "Pad
    // (5.1) (mono)" becomes "Pad (5.1)".
    return trimmedOfSpaces(name.substr(0, open));
}

// How many folders lie above each name, by the first track of that name; loops end the climb.
std::unordered_map<std::string, int> folderDepths(const std::vector<ProToolsTrackInfo>& tracks) {
    std::unordered_map<std::string, std::string> parent;
    for (const auto& t : tracks)
        parent.emplace(t.name, t.parentFolder);
    std::unordered_map<std::string, int> out;
    for (const auto& t : tracks) {
        // Starting with the track's own name gives a folder listed as its own parent depth 0. If A
        // lies in B and B in A, each gets depth 1.
        std::unordered_set<std::string> seen{t.name};
        int depth = 0;
        for (auto up = t.parentFolder; !up.empty() && seen.insert(up).second; ++depth) {
            const auto it = parent.find(up);
            up = it == parent.end() ? std::string() : it->second;
        }
        out.emplace(t.name, depth);
    }
    return out;
}

// Every folder name with a track outside `doomed` somewhere beneath it.
std::unordered_set<std::string> foldersAboveSurvivors(const std::vector<ProToolsTrackInfo>& live,
                                                      const std::unordered_set<std::string>& doomed) {
    std::unordered_map<std::string, std::string> parent;
    for (const auto& t : live)
        parent.emplace(t.name, t.parentFolder);
    std::unordered_set<std::string> out;
    for (const auto& t : live) {
        if (doomed.contains(t.name)) continue;
        std::unordered_set<std::string> seen;
        for (auto up = t.parentFolder; !up.empty() && seen.insert(up).second;) {
            // With "Kick" surviving in "Drums", itself inside "All", both folders are added.
            out.insert(up);
            const auto it = parent.find(up);
            up = it == parent.end() ? std::string() : it->second;
        }
    }
    return out;
}

} // namespace

std::string TemplateReconciliation::canonical(const std::string& name) {
    // Trimming comes first so that a closing ")" is the last character: " Drums (Stereo) " becomes
    // "drums".
    return UnicodeText::lowerCased(withoutChannelFormat(trimmedOfSpaces(name)));
}

TemplateReconciliation::Verdict
TemplateReconciliation::verdict(const std::vector<std::string>& templateRows,
                                const std::vector<ProToolsTrackInfo>& sessionTracks) {
    if (templateRows.empty()) return NoRows{};
    std::unordered_map<std::string, std::string> index;
    // emplace keeps the first entry, so of several tracks with one canonical name the first in the
    // session stands for all.
    for (const auto& t : sessionTracks)
        index.emplace(canonical(t.name), t.name);
    Collisions c;
    std::unordered_set<std::string> met;
    for (const auto& row : templateRows) {
        auto key = canonical(row);
        const auto it = index.find(key);
        if (it == index.end())
            c.missing.push_back(row);
        else if (met.insert(std::move(key)).second)
            c.present.push_back(it->second);
    }
    if (c.missing.empty()) return AllPresent{};
    if (c.present.empty()) return NoCollisions{};
    const auto position = [&](const std::string& name) {
        const auto it = std::find_if(sessionTracks.begin(), sessionTracks.end(),
                                     [&](const ProToolsTrackInfo& t) { return t.name == name; });
        return it - sessionTracks.begin();
    };
    // Turns template order into session order. Rows Bass, Drums, FX against a session with Drums,
    // Bass give present Drums, Bass and missing FX.
    std::stable_sort(c.present.begin(), c.present.end(),
                     [&](const std::string& a, const std::string& b) { return position(a) < position(b); });
    return c;
}

// Unlike verdict(), this returns every match, in the order of `among`: the name "vox" finds both
// "Vox" and "VOX (mono)".
std::vector<ProToolsTrackInfo> TemplateReconciliation::duplicates(const std::vector<ProToolsTrackInfo>& among,
                                                                  const std::vector<std::string>& names) {
    std::unordered_set<std::string> wanted;
    for (const auto& n : names)
        wanted.insert(canonical(n));
    std::vector<ProToolsTrackInfo> out;
    for (const auto& t : among)
        if (wanted.contains(canonical(t.name))) out.push_back(t);
    return out;
}

TemplateReconciliation::DeletionOrder
TemplateReconciliation::deletionOrder(const std::vector<ProToolsTrackInfo>& of,
                                      const std::vector<ProToolsTrackInfo>& liveTracks) {
    std::unordered_set<std::string> doomed;
    for (const auto& t : of)
        doomed.insert(t.name);
    const auto survivorsBelow = foldersAboveSurvivors(liveTracks, doomed);
    // A folder with a surviving track anywhere beneath it must stay, even though its deletion was
    // asked for.
    std::unordered_set<std::string> keptFolders;
    for (const auto& t : of)
        if (ProToolsTrackInfo::isFolder(t.kind) && survivorsBelow.contains(t.name))
            keptFolders.insert(t.name);

    DeletionOrder order;
    std::vector<ProToolsTrackInfo> folders;
    // If "Drums" and "Kick" are listed but "Snare", also in "Drums", is not, then "Drums" is kept
    // and so is "Kick", which lies directly in it. Tracks that are not folders go straight into
    // the deletion list, ahead of the folders added at the end.
    for (const auto& t : of) {
        if (keptFolders.contains(t.name) || keptFolders.contains(t.parentFolder))
            order.keep.push_back(t.name);
        else if (ProToolsTrackInfo::isFolder(t.kind))
            folders.push_back(t);
        else
            order.deleteNames.push_back(t.name);
    }
    // A folder goes after everything inside it, folders inside it included.
    const auto depth = folderDepths(liveTracks);
    const auto depthOf = [&](const ProToolsTrackInfo& t) {
        const auto it = depth.find(t.name);
        return it == depth.end() ? 0 : it->second;
    };
    // Deepest first: "Drums" inside "All" has depth 1 and goes before "All" with depth 0. Folders
    // of equal depth keep their given order.
    std::stable_sort(folders.begin(), folders.end(),
                     [&](const auto& a, const auto& b) { return depthOf(a) > depthOf(b); });
    for (const auto& f : folders)
        order.deleteNames.push_back(f.name);
    return order;
}

} // namespace kadro
