#pragma once
// The empty tracks an import leaves behind: of the tracks the job made for the project's tracks without
// clips and the tracks the import itself created, the ones the session shows without clips are deleted.
#include "KadroShared/Models/Project/Track.h"

#include <asio/awaitable.hpp>

#include <set>
#include <string>
#include <vector>

namespace kadro {

class ImportRunContext;

class JobEmptyTracks {
public:
    // The tracks made for the project's audio tracks without clips: neither in the session at the job's
    // start nor the template's.
    static std::vector<std::string> madeForEmptyTracks(const ImportRunContext& context);
    // Whether the track the job makes for `track` under `name` is one of those: an audio track without
    // clips whose name is not `kept` (the session's at the start, the template's).
    static bool deletesMadeFor(const Track& track, const std::string& name, const std::set<std::string>& kept);
    // Deletes those and the empty ones of `created`; returns the ones of `created` still there.
    static asio::awaitable<std::vector<std::string>> deleteEmpty(ImportRunContext& context,
                                                                 std::vector<std::string> created);
};

} // namespace kadro
