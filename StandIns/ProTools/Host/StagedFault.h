#pragma once
#include <cstdint>
#include <string>

namespace standin {

// A failure a test stages for a call of a command, beside the host's own work (ScriptedReply replaces
// that work instead).
struct StagedFault {
    enum class Kind {
        failWithoutActing, // answers the failure; nothing changes
        actThenFail,       // does the work, then answers the failure
        partial,           // does the work for the first entry of the request's list only, then fails
        refuseTrack,       // a call naming `track` fails for it: a list's other tracks are done first
        nothingAdded,      // an import reports success having added nothing (read by the import)
        landedOff,         // an import lands its material `samples` later, earlier when negative
        clipLeftOut,       // an import reports success but leaves out the clips named `clip`
    };

    Kind kind = Kind::failWithoutActing;
    std::string track{};
    std::int64_t samples = 0;
    std::string type = "PT_UnknownError";
    std::string message = "The command failed";
    std::string clip{};
};

} // namespace standin
