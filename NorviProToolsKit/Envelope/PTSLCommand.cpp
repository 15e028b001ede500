/*
 * Translates commands to and from their names and gives their wire numbers. Names go both ways
 * through the text table beside the enum, while numbers come from a separate table here that is
 * read only from command to number. A new command therefore needs a row in each of the two tables.
 */
#include "NorviProToolsKit/Envelope/PTSLCommand.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace norvi::protools {

namespace {

using C = PTSLCommand;

// Wire numbers are not in the order of the cases.
constexpr std::array<std::pair<C, std::int32_t>, 36> wireNumbers{{
    {C::registerConnection, 70},
    {C::getPTSLVersion, 55},
    {C::openSession, 1},
    {C::closeSession, 17},
    {C::createSession, 0},
    {C::getSessionName, 42},
    {C::getSessionPath, 43},
    {C::getSessionSampleRate, 35},
    {C::getSessionAudioFormat, 34},
    {C::getSessionBitDepth, 36},
    {C::getFileLocation, 16},
    {C::exportSessionInfoAsText, 30},
    {C::getClipList, 125},
    {C::getMemoryLocations, 69},
    {C::setTimelineSelection, 81},
    {C::getTimelineSelection, 82},
    {C::getTrackList, 3},
    {C::selectAllClipsOnTrack, 4},
    {C::importAudio, 2},
    {C::exportMix, 28},
    {C::createNewTracks, 72},
    {C::deleteTracks, 157},
    {C::setTrackSoloState, 86},
    {C::setTrackMuteState, 85},
    {C::renameTargetTrack, 8},
    {C::renameTargetClip, 63},
    {C::getColorPalette, 156},
    {C::setTrackColor, 153},
    {C::selectTracksByName, 73},
    {C::setTrackOpenState, 96},
    {C::togglePlayState, 64},
    {C::getTransportState, 59},
    {C::cut, 20},
    {C::paste, 22},
    {C::subscribeToEvents, 132},
    {C::pollEvents, 135},
}};

} // namespace

std::string_view commandName(PTSLCommand command) {
    return kadro::enumText(command);
}

// "Import" gives importAudio, while "import" and "ImportAudio" give none.
std::optional<PTSLCommand> commandNamed(std::string_view name) {
    return kadro::enumFromText<PTSLCommand>(name);
}

std::int32_t commandWireNumber(PTSLCommand command) {
    // Rows are matched by command, not by position: importAudio is the nineteenth case but gives
    // 2.
    for (const auto& [c, number] : wireNumbers)
        if (c == command) return number;
    // Reached when a case has no row; the compiler does not check the table against the enum.
    throw std::logic_error("command without wire number");
}

} // namespace norvi::protools
