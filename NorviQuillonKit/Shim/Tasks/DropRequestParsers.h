#pragma once

#include "NorviQuillonKit/Shim/Host/HostTask.h"
#include "NorviQuillonKit/Shim/Tasks/DropRequests.h"

namespace kadro::shim::QuillonTask {

// The argument codes of the drop tasks.
namespace argument {
inline constexpr uint32_t numTracks = 0x745F5F23;     // 't__#'
inline constexpr uint32_t trackIDs = 0x745F6964;      // 't_id'
inline constexpr uint32_t stemFormats = 0x745F7366;   // 't_sf'
inline constexpr uint32_t hostEditMode = 0x685F656D;  // 'h_em'
inline constexpr uint32_t timeSamples = 0x73616D70;   // 'samp'
inline constexpr uint32_t dragData = 0x74646174;      // 'tdat'
inline constexpr uint32_t directory = 0x66706174;     // 'fpat'
}  // namespace argument

inline constexpr int32_t kTrackBound = 4096;

// Format index in the upper 16 bits below 0x400, channel count from 1 to 512.
bool IsSupportedStemFormatRawValue(uint32_t raw);

Parsed<DropToTrackRequest> ParseDropToTrack(const HostTask& task);
Parsed<DropToTimelineRequest> ParseDropToTimeline(const HostTask& task);
Parsed<DropToHostRequest> ParseDropToHost(const HostTask& task);
Parsed<DropToFileRequest> ParseDropToFile(const HostTask& task);

}  // namespace kadro::shim::QuillonTask
