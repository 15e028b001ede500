// The import and export operations of the scripting client.
#include "NorviProToolsKit/Client/GRPCPTSLClient.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "NorviProToolsKit/Envelope/PTSLLog.h"
#include "NorviProToolsKit/Envelope/PTSLVocabulary.h"
#include "NorviProToolsKit/Errors/PTSLError.h"
#include "NorviProToolsKit/Messaging/Session/BodySetTimelineSelection.h"

namespace norvi::protools {

// Imports tracks from another session. The caller picks the match, playlist, audio and track
// choices; video is linked to its source and time codes keep their absolute position.
asio::awaitable<void> GRPCPTSLClient::importSessionData(std::string fromSession,
                                                        PTSLMatchTrackOptions matchOptions,
                                                        PTSLMainPlaylistOptions playlistOptions,
                                                        PTSLAudioMediaOptions audioOptions,
                                                        TrackDataToImport trackData) {
    auto self = shared_from_this();
    // The body is built by a closure so that hostVersion_ is read when send runs inside onMain,
    // not when the caller makes the request. The captured `self` keeps the client valid for that
    // read.
    auto makeBody = [self, fromSession = std::move(fromSession), matchOptions, playlistOptions, audioOptions,
                     trackData = std::move(trackData)] {
        // The values are matched to the fields by position, so a field added to or moved within
        // SessionData has to be followed here. `trackData` is copied because the closure's
        // captures are const.
        SessionData data{audioOptions,
                         0,
                         PTSLVideoMediaOptions::linkToSource,
                         matchOptions,
                         playlistOptions,
                         trackData,
                         PTSLTimeCodeMappingOptions::maintainAbsolute,
                         "00:00:00:00",
                         false,
                         self->hostVersion_};
        return PTSLBody(BodyImport(PTSLImportType::session, fromSession, std::move(data)));
    };
    // Session and audio imports share this one command; the import type in the body tells them
    // apart.
    auto work = self->send(PTSLCommand::importAudio, std::move(makeBody));
    co_await onMain(std::move(work));
}

asio::awaitable<std::vector<std::string>>
GRPCPTSLClient::importAudioAsTrack(std::vector<std::filesystem::path> files, PTSLAudioOperation operation,
                                   PTSLMediaDestination destination, PTSLMediaLocation location,
                                   std::optional<std::filesystem::path> destinationPath,
                                   std::optional<TimelineLocation> spotLocation) {
    // The file list starts empty and is filled below. Without a spot location the audio is placed
    // at 00:00:00.000 in minSecs, and without a destination path the field stays unset instead of
    // becoming an empty string.
    AudioData audio{{},
                    operation,
                    destination,
                    location,
                    destinationPath ? std::optional<std::string>(destinationPath->string()) : std::nullopt,
                    LocationData{PTSLSpotLocationType::start,
                                 spotLocation.value_or(
                                     TimelineLocation{"00:00:00.000", PTSLTimelineLocationType::minSecs}),
                                 std::nullopt},
                    std::nullopt};
    // Keeps the caller's order. An empty list is not rejected here and is sent as it is.
    for (const auto& file : files)
        audio.file_list.push_back(file.string());
    auto self = shared_from_this();
    // The body leaves here without a host version, which importAudioOnMain fills in before
    // sending.
    auto work = self->importAudioOnMain(BodyImport(PTSLImportType::audio, std::move(audio)));
    co_return co_await onMain(std::move(work));
}

asio::awaitable<std::vector<std::string>> GRPCPTSLClient::importAudioOnMain(BodyImport body) {
    // The body must hold audio data, as the one built by importAudioAsTrack does. It is copied out
    // so that the version can be set, and wrapped in a new body below.
    auto audio = *body.audio_data();
    // The audio data and the location nested in it each have their own version field, so setting
    // one does not cover the other.
    audio.hostVersion = hostVersion_;
    audio.location_data.hostVersion = hostVersion_;
    auto work = performOnMain(PTSLCommand::importAudio, BodyImport(PTSLImportType::audio, std::move(audio)),
                              Tolerance(), true);
    co_await std::move(work);
    // Set by this command; nothing else ran since it returned.
    co_return warningsOfLastCommand_;
}

asio::awaitable<void> GRPCPTSLClient::exportMix(BodyExportMix body) {
    auto self = shared_from_this();
    auto work = self->exportMixOnMain(std::move(body));
    co_await onMain(std::move(work));
}

// A modern host gets the body unchanged, range included. For an older host the range is first set
// as the timeline selection, and then the export is sent without the modern fields. With just one
// of start and end given, the selection stays as it is and the export still runs.
asio::awaitable<void> GRPCPTSLClient::exportMixOnMain(BodyExportMix body) {
    if (PTSLVocabulary::usesModernTokens(hostVersion_)) {
        auto work = performOnMain(PTSLCommand::exportMix, body, Tolerance(), true);
        co_await std::move(work);
        co_return;
    }
    // An older host reads the range from the timeline selection.
    if (body.start_time && body.end_time) {
        // A selection has a single time type for both ends, so a start in minSecs with an end in
        // another type cannot be expressed. It throws before any command is sent. The modern path
        // has no such limit.
        const auto& start = *body.start_time;
        const auto& end = *body.end_time;
        if (start.time_type != end.time_type)
            throw PTSLError::commandFailed(
                "ExportMix start and end locations must use the same timeline type");
        BodySetTimelineSelection range(start.location, end.location, start.location, start.time_type,
                                       hostVersion_);
        // Must finish before the export is sent, since the export reads this selection. If it
        // throws, the export is not sent and cannot run over the wrong range. The new selection
        // stays in place afterwards.
        auto selecting = performOnMain(PTSLCommand::setTimelineSelection, range, Tolerance(), true);
        co_await std::move(selecting);
    }
    // The export goes on without these options, and the caller learns of it through the log alone.
    if (body.audio_encoding_options)
        PTSLLog::info("PTSL ExportMix: omitting 2025.06 audio_encoding_options for legacy host");
    auto work = performOnMain(PTSLCommand::exportMix, body.omittingModernFields(), Tolerance(), true);
    co_await std::move(work);
}

} // namespace norvi::protools
