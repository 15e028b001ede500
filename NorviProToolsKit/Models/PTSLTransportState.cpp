#include "NorviProToolsKit/Models/PTSLTransportState.h"

namespace norvi::protools {

namespace {

std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

PTSLTransportState::PTSLTransportState(std::string_view token) {
    const auto trimmed = trimBlanks(token);
    if (trimmed == "TS_TransportStopped")
        kind_ = Kind::stopped;
    else if (trimmed == "TS_TransportPlaying")
        kind_ = Kind::playing;
    else if (trimmed == "TS_TransportRecording")
        kind_ = Kind::recording;
    else if (trimmed == "TS_TransportPlayingHalfSpeed")
        kind_ = Kind::playingHalfSpeed;
    else {
        kind_ = Kind::other;
        other_ = std::string(trimmed);
    }
}

} // namespace norvi::protools
