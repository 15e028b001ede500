#pragma once
#include <string>
#include <vector>

namespace standin {

// The names the host's clip list gives clips that arrive together (an import): a clip that plays its
// whole file is listed under the file's name, ".wav" included; a name that two or more of the clips
// share gets "-" and its occurrence number, from 1 in arrival order, with at least two digits (more
// when the count needs them).
class StandInClipNames {
public:
    struct Arrival {
        std::string name;
        std::string fileName; // the file's name without its folder
        bool wholeFile = false;
    };
    static std::vector<std::string> listNames(const std::vector<Arrival>& clips);
};

} // namespace standin
