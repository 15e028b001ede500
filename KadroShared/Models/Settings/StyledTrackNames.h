#pragma once
// The names a naming style gives tracks in the session, as the import's last rename gives them: each
// name in the style, numbered apart where another track bears the styled name already (letter case
// aside). The style reaches only names the job makes: a kept name (a template track's, a track the user
// had before the job) stands exactly. The daemon renames tracks to these names; the panel shows them.
#include "KadroShared/Models/Settings/ImportSettings.h"

#include <set>
#include <string>
#include <vector>

namespace kadro {

class StyledTrackNames {
public:
    struct Rename {
        std::string from;   // the name the track bears
        std::string styled; // `from` in the style
        std::string to;     // the name the track gets: `styled`, or numbered when that is taken

        bool operator==(const Rename&) const = default;
    };

    // The renames of the `names` whose styled form differs from them (exactly: a change of letter case
    // counts), in order and once per name, against `taken` (the session's names; the renamed names
    // themselves do not count as taken). The `kept` names are never renamed.
    static std::vector<Rename> renames(const std::vector<std::string>& names, const std::set<std::string>& taken,
                                       ImportSettings::NamingStyle style, const std::set<std::string>& kept = {});

    // Every one of `names` as the session bears it when these names are all its tracks.
    static std::vector<std::string> of(const std::vector<std::string>& names, ImportSettings::NamingStyle style,
                                       const std::set<std::string>& kept = {});
};

} // namespace kadro
