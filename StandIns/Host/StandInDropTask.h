#pragma once
// The stand-in host's scripted drop tasks: one of each family with arguments as the host would send
// them, for a given drag text.
#include "StandIns/Host/StandInTask.h"

#include <memory>
#include <optional>
#include <string>

namespace standin {

struct StandInDropTask {
    // "track", "timeline", "host" or "file"; none for any other name.
    static std::optional<uint32_t> familyNamed(const std::string& name);

    // Drop to track: two tracks (mono, stereo), slip mode, at 48000 samples. Drop to timeline: grid
    // mode at 96000. Drop to host: spot mode. Drop to file: into `directory`.
    static std::unique_ptr<StandInTask> make(uint32_t family, uint64_t id, const std::string& dragData,
                                             std::shared_ptr<StandInTaskRecord> record,
                                             const std::string& directory = "/tmp");
};

} // namespace standin
