#pragma once
#include "NorviQuillonKit/Shim/Tasks/TaskFamily.h"

#include <cstdint>

namespace kadro::shim::testing {

// The drop-task families' type codes as the host sends them.
inline constexpr uint32_t kTrack = static_cast<uint32_t>(QuillonTask::TaskFamily::dropToTrack);
inline constexpr uint32_t kTimeline = static_cast<uint32_t>(QuillonTask::TaskFamily::dropToTimeline);
inline constexpr uint32_t kHost = static_cast<uint32_t>(QuillonTask::TaskFamily::dropToHost);
inline constexpr uint32_t kFile = static_cast<uint32_t>(QuillonTask::TaskFamily::dropToFile);
inline constexpr uint32_t kFamilies[] = {kTrack, kTimeline, kHost, kFile};

}  // namespace kadro::shim::testing
