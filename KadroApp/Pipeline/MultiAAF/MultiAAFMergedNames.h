#pragma once
// The names of the tracks one merge makes, as the single-AAF job names its own: a name of a
// family ("Dialog", "Dialog 2") that one AAF only bears stays as it is; the names of a family several AAFs
// bear are numbered anew from 1 in track order ("Unknown 1", "Unknown 2" and "Unknown 1", "Unknown 3":
// "Unknown 1" to "Unknown 4"). Within one AAF equal names resolve alike, so the two sides of a pair keep
// one base. Letter case aside.
#include <cstddef>
#include <string>
#include <vector>

namespace kadro {

class MultiAAFMergedNames {
public:
    // A merged track's names as its source track bears them, and the AAF it came from.
    struct Source {
        std::size_t entry = 0;
        std::string proToolsName;
        std::string name;
    };
    struct Names {
        std::string proToolsName;
        std::string name;

        bool operator==(const Names&) const = default;
    };

    // The merged names of `tracks`, in their order. A track whose display name is its Pro Tools name
    // keeps the two alike.
    static std::vector<Names> assign(const std::vector<Source>& tracks);
};

} // namespace kadro
