#include "KadroApp/Pipeline/SessionDataImport.h"

#include "KadroApp/AAF/AAFMediaPresence.h"

#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

namespace {

using Request = norvi::protools::PTSLSessionImport;

Request::AudioOption audioOption(SessionData::AudioMediaOption o) {
    switch (o) {
    case SessionData::AudioMediaOption::linkToSource:
        return Request::AudioOption::linkToSource;
    case SessionData::AudioMediaOption::copyFromSource:
        return Request::AudioOption::copyFromSource;
    case SessionData::AudioMediaOption::consolidateFromSource:
        return Request::AudioOption::consolidateFromSource;
    case SessionData::AudioMediaOption::forceToTargetSessionFormat:
        return Request::AudioOption::forceToTargetSessionFormat;
    }
    return Request::AudioOption::linkToSource;
}

Request::VideoOption videoOption(SessionData::VideoMediaOption o) {
    return o == SessionData::VideoMediaOption::copyFromSource ? Request::VideoOption::copyFromSource
                                                              : Request::VideoOption::linkToSource;
}

Request::PlaylistOption playlistOption(SessionData::MainPlaylistOption o) {
    switch (o) {
    case SessionData::MainPlaylistOption::replaceExisting:
        return Request::PlaylistOption::replaceExisting;
    case SessionData::MainPlaylistOption::overlayNewOnExisting:
        return Request::PlaylistOption::overlayNewOnExisting;
    case SessionData::MainPlaylistOption::doNotImport:
        return Request::PlaylistOption::doNotImport;
    }
    return Request::PlaylistOption::replaceExisting;
}

Request::TimecodeMapping timecodeMapping(SessionData::TimecodeMapping m) {
    switch (m) {
    case SessionData::TimecodeMapping::maintainAbsolute:
        return Request::TimecodeMapping::maintainAbsolute;
    case SessionData::TimecodeMapping::maintainRelative:
        return Request::TimecodeMapping::maintainRelative;
    case SessionData::TimecodeMapping::mapStartTimecode:
        return Request::TimecodeMapping::mapStartTimecode;
    }
    return Request::TimecodeMapping::maintainAbsolute;
}

} // namespace

norvi::protools::PTSLSessionImport SessionDataImport::request(std::string importing,
                                                              const SessionData& with) {
    Request r;
    r.sessionPath = std::move(importing);
    r.audioOption = audioOption(with.audioMediaOption);
    r.handleMilliseconds = with.handleSizeMilliseconds;
    r.videoOption = videoOption(with.videoMediaOption);
    r.matchOption = Request::MatchOption::matchTracks;
    r.playlistOption = playlistOption(with.mainPlaylistOption);
    r.timecodeMapping = timecodeMapping(with.timecodeMapping);
    r.mappedStartTimecode = with.mappedStartTimecode;
    r.adjustsSessionStart = with.adjustsSessionStartToMatchSource;
    r.importsClipGain = with.importsClipGain;
    r.importsVolumeAutomation = with.importsVolumeAutomation;
    r.importsClipsAndMedia = with.importsClipsAndMedia;
    return r;
}

std::optional<std::string> SessionDataImport::mappedStart(const SessionData& with) {
    if (with.timecodeMapping != SessionData::TimecodeMapping::mapStartTimecode) return std::nullopt;
    return with.mappedStartTimecode;
}

asio::awaitable<ProToolsSessionControlling::ImportedMedia> SessionDataImport::mediaOf(std::string importing) {
    using Kind = AAFMediaPresence::Kind;
    auto checking = runOn(WorkerPool::shared(), [&importing] { return AAFMediaPresence::of(importing); });
    const auto kind = co_await std::move(checking);
    if (kind != Kind::mayBeMissing)
        Log::ptsl().info(
            "[Import] " + Log::quoted(std::filesystem::path(importing).filename().string()) +
            (kind == Kind::embedded ? ": its media is embedded" : ": every linked file was found"));
    co_return AAFMediaPresence::isAllFound(kind) ? ProToolsSessionControlling::ImportedMedia::allFound
                                                 : ProToolsSessionControlling::ImportedMedia::mayBeMissing;
}

} // namespace kadro
