#pragma once
// Fills the multi-AAF manifest that the daemon's import replays, AAF by AAF, from the merge and each
// AAF's projects. Pure, apart from one info log line per track that no raw track name matches.
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFMergeResult.h"

#include "KadroShared/Models/MultiAAF/MultiAAFManifest.h"
#include "KadroShared/Models/Project/Project.h"
#include "Morvane/Models/AAFSessionPayload.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kadro {

class MultiAAFManifestBuilder {
public:
    // One analysed AAF, in arrangement order.
    struct Input {
        std::string path;
        std::string name;
        Project original;
        Project classified; // same clip ids as `original`
        std::vector<std::string> rawTrackNames;
        std::int64_t startSampleTarget = 0; // before rebasing, at the target rate, on a frame boundary
        std::int64_t startSampleReal = 0;   // where the host places that label, at the target rate
    };

    // The payload's audio track names, by track index (a stable order).
    static std::vector<std::string> rawTrackNames(const morvane::AAFSessionPayload& of);

    static MultiAAFManifest manifest(const std::vector<Input>& inputs, const MultiAAFMergeResult& merge,
                                     std::int64_t targetSampleRate, double targetFrameRate,
                                     MultiAAFImportMode importMode);

    // Each audio track name of `tracks` to the index of its raw track: by source index first, then by
    // name (a final ".N", " (Stereo)" or " (Mono)" set aside).
    static std::map<std::string, std::int64_t> rawIndices(const std::vector<Track>& tracks,
                                                          const std::vector<std::string>& rawNames);

private:
    static std::map<std::string, std::int64_t> rawIndicesByName(const std::vector<std::string>& rawNames,
                                                                const std::vector<std::string>& parsedNames,
                                                                std::set<std::int64_t>& consumed);
};

} // namespace kadro
