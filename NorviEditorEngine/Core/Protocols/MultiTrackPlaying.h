#pragma once
#include "KadroShared/Core/Coding/Uuid.h"
#include "NorviEditorEngine/Models/Track/Track.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace norvi::editor {

// The engine's multitrack player: all lanes mixed, one linear gain per lane. Main thread only;
// nothing here throws; a play that could not start its output leaves the reason in `outputFailure`.
class MultiTrackPlaying {
public:
    virtual ~MultiTrackPlaying() = default;
    virtual bool isPlaying() const = 0;
    virtual double currentTime() const = 0; // seconds on the timeline
    virtual void setTracks(const std::vector<Track>& tracks) = 0;
    virtual void setGains(const std::unordered_map<kadro::Uuid, float>& gains) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(double toTime) = 0;
    virtual void setOutputDevice(const std::optional<std::string>& uid) = 0;
    // Why the last start of the audio output failed; none once it started.
    virtual std::optional<std::string> outputFailure() const { return std::nullopt; }
};

} // namespace norvi::editor
