#pragma once
// Makes sure the session has a track for every audio track of the job's scoped edited project: each
// missing one is created empty at the end, at the width of its channel count (a count no width has is
// left to the import). Never deletes, renames or moves a track, and never fails: creation failures
// become one warning.
#include "KadroApp/Pipeline/Steps/ConfiguredStep.h"

#include "KadroShared/Models/Project/Project.h"
#include "KadroShared/Models/Settings/CategorySettings.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace kadro {

class PrepareTracksStep final : public ConfiguredStep {
public:
    struct PreparedTrack {
        std::string name;
        std::int64_t channelCount = 1;

        bool operator==(const PreparedTrack&) const = default;
    };

    using ConfiguredStep::ConfiguredStep;

    asio::awaitable<void> run(ImportRunContext& context) override;

    // The audio tracks to make sure of, in project order, named by `proToolsName`; the sides of a pair
    // that the mono-to-stereo merge will replace are left out by pairBasesToSkip.
    static std::vector<PreparedTrack>
    tracksToPrepare(const Project& in, const CategorySettings& settings,
                    const std::function<std::string(const Track&)>& proToolsName);
    // Names "X_L"/"X.L" whose partner "X_R"/"X.R" is present, in a mono-to-stereo category, and that are
    // not also the name of a plain (unsuffixed) track.
    static std::set<std::string> pairBasesToSkip(const std::vector<Track>& tracks,
                                                 const CategorySettings& settings);
};

} // namespace kadro
