#pragma once
// Which clips of the AAF an import did not bring into the session. Clips are found by where they lie on
// their track, not by name (the project's clip names may have been cleaned up since the AAF was read):
// the session's rows on the track's first channel are matched to the clips' positions after the one
// offset that most rows agree on, the offset at which the host placed the AAF.
#include "KadroShared/Models/Jobs/IssueItem.h"
#include "KadroShared/Models/Project/Project.h"
#include "NorviProToolsKit/SessionText/ProToolsSessionText.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kadro {

class ImportedClipCheck {
public:
    struct Expected {
        std::string track;           // the session track it should land on
        std::string clip;            // the clip's name as the project shows it
        std::int64_t start = 0;      // from the project's start, in samples of `sampleRate`
        std::string timecode;        // the project's label of its start
        bool operator==(const Expected&) const = default;
    };

    // The clips of the tracks the import brings: the audio tracks of `original` that `edited` keeps, each
    // under the name it is imported as (`renamedForImport`, else its Pro Tools name).
    static std::vector<Expected> expected(const Project& original, const Project& edited,
                                          const std::map<std::string, std::string>& renamedForImport);
    // The expected clips without a row on their track at their position after the agreed offset, within
    // `tolerance` samples. `sessionSampleRate` rescales the project's positions when it differs.
    static std::vector<Expected> missing(const std::vector<Expected>& expected,
                                         const norvi::protools::ProToolsSessionText& text,
                                         std::int64_t projectSampleRate, std::int64_t sessionSampleRate,
                                         std::int64_t tolerance);
    // "2 clip(s) of the AAF are not in the session after the import: door (FX), bird (FX)", one item each.
    static std::pair<std::string, std::vector<IssueItem>> warning(const std::vector<Expected>& missing);
};

} // namespace kadro
