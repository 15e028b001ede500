#pragma once

#include "NorviQuillonKit/Quillon/QuillonABI.h"

#include <cstdint>
#include <optional>

namespace kadro::shim {

inline constexpr int32_t kHostErrorInvalidArgument = -20043;

// The process-wide drop-task handler the panel library installed, copied from its contract.
class TaskHandlerRegistry {
public:
    static TaskHandlerRegistry& shared();

    // Null removes the handler; a version-1 contract with an invoke replaces it; anything else is
    // refused (-20043) and the installed handler stays.
    int32_t setHandler(const QuillonTaskHandlerContractV1* contract);
    std::optional<QuillonTaskHandlerContractV1> handler() const;
};

}  // namespace kadro::shim
