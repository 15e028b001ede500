#pragma once

namespace morvane {

// The kind of an AAF slot or segment; only audio and video slots become tracks.
enum class AAFTrackKind { audio, video, timecode, other };

} // namespace morvane
