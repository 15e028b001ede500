#pragma once
#include "StandIns/ProTools/Host/StagedFault.h"

#include "Proto/ptsl.pb.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace standin {

// The faults staged per command and the calls each command has had. Not thread-safe: the host uses it
// under its lock.
class FaultStage {
public:
    // Stages `fault` for the `nth` call of `command` from now (1: the next one). With `nth` 0 it stays
    // for every later call (a track refused for good).
    void stage(int command, StagedFault fault, std::uint64_t nth);
    // Counts one call of `command` and hands out the fault staged for it: the first one due.
    std::optional<StagedFault> take(int command);

    // What a fault makes of a request: the request to act on (none: nothing is done) and whether the
    // answer is then the staged failure.
    struct Plan {
        std::optional<ptsl::Request> actOn;
        bool fails = false;
    };
    static Plan plan(const StagedFault& fault, const ptsl::Request& request);

private:
    struct Pending {
        std::uint64_t call = 0; // 0: every call
        StagedFault fault;
    };
    std::map<int, std::uint64_t> calls_;
    std::map<int, std::vector<Pending>> pending_;
};

} // namespace standin
