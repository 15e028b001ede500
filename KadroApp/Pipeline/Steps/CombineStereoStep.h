#pragma once
// Merges left/right mono pairs of the session into one stereo track each, for the categories whose
// settings ask for mono to stereo: the clips of both monos move onto a new stereo track before the
// left one, the emptied monos go and the stereo track takes the pair's base name. Records which
// stereo track replaced which pair and where the project's mono tracks are found now.
#include "KadroApp/Pipeline/Steps/ConfiguredStep.h"

#include "KadroShared/Models/Classification/ClipCategory.h"
#include "KadroShared/Models/Project/Project.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kadro {

class CombineStereoStep : public ConfiguredStep {
public:
    using ConfiguredStep::ConfiguredStep;
    using LiveName = std::function<std::string(const Track&)>;

    struct Pair {
        std::string left; // Pro Tools names of the mono tracks
        std::string right;
        std::string base; // the name the stereo track is meant to carry
        // Absent for pairs found only from session names; they take it from the project.
        std::optional<ClipCategory> category;

        bool operator==(const Pair&) const = default;
    };

    // How the stereo track comes by its name.
    struct NameChoice {
        enum class Kind {
            free,             // the base is not taken, or is one of the pair's own names
            numbered,         // a track of that name was there before the job: the next free number
            renameImportMade, // this job made a track of that name with clips: it becomes "base (Stereo)"
            deleteImportMade, // this job made an empty track of that name: it goes
        };
        Kind kind = Kind::free;
        std::string name; // the stereo name

        bool operator==(const NameChoice&) const = default;
    };

    asio::awaitable<void> run(ImportRunContext& context) override;

    // Pairs by stereo-pair identifier, then by side suffix, among the project's audio tracks.
    static std::vector<Pair> explicitPairs(const Project& project, const LiveName& liveName);
    // Pairs of "_L"/".L" and "_R"/".R" session names, then the explicit pairs present in the session.
    static std::vector<Pair> pairs(const std::vector<std::string>& sessionNames,
                                   const std::vector<Pair>& explicitPairs);
    // The track's name without its side suffix and trailing white space, letter case kept.
    static std::string baseName(const Track& of);
    // Of two categories the one that comes first in speech, music, sfx, unknown, then the rest; a tie
    // keeps the first.
    static ClipCategory combined(ClipCategory first, ClipCategory second);
    // `preexisting`: a track named like the base was in the session when the job started.
    // `baseClipRows`: the clip rows of the track named like the base, when the session text lists it.
    static NameChoice stereoName(const Pair& pair, const std::vector<std::string>& sessionNames,
                                 bool preexisting, const std::set<std::string>& taken,
                                 std::optional<std::int64_t> baseClipRows);
};

} // namespace kadro
