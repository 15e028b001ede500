/*
 * Each call goes straight to the wrapped session, and its awaitable is returned as it is, so
 * results and exceptions reach the caller as the inner session produced them. The wrapper keeps no
 * state beyond a reference to that session: selection, tracks and markers are whatever the inner
 * one holds. A derived class overrides single calls and can still reach the inner session for the
 * real behaviour. Calls the inner session makes on itself do not come back through the wrapper, so
 * an override sees only calls made on the wrapper.
 */
#pragma once
// Test-only: a session facade that hands every call to another one; a test overrides the calls it
// wants to fail or watch and leaves the rest to the real session.
#include "KadroApp/ProTools/ProToolsSessionControlling.h"

namespace kadro::testing {

// None of the methods is a coroutine: each calls the inner method and returns its awaitable
// without awaiting it. An override that has to act after the real call finishes must be a
// coroutine itself and co_await the inner call.
class ForwardingProToolsSession : public ProToolsSessionControlling {
public:
    // The session is borrowed, not owned. It must outlive this object and also every awaitable
    // obtained through it.
    explicit ForwardingProToolsSession(ProToolsSessionControlling& inner) : inner(inner) {}

    // An empty optional from the inner session is passed on as it is, not turned into an error.
    asio::awaitable<std::optional<ProToolsSessionIdentity>> currentSession() override {
        return inner.currentSession();
    }
    asio::awaitable<std::vector<ProToolsTrackInfo>> trackList() override { return inner.trackList(); }
    asio::awaitable<bool> isReady() override { return inner.isReady(); }
    asio::awaitable<std::vector<std::string>> trackNames(bool audioOnly) override {
        return inner.trackNames(audioOnly);
    }
    // The duration is forwarded unchanged, so any waiting is the inner session's; a test that must
    // not wait overrides this call.
    asio::awaitable<void> settle(std::int64_t milliseconds) override { return inner.settle(milliseconds); }
    // By-value arguments are moved on into the inner call's own parameters. The returned awaitable
    // therefore does not depend on this function's parameters, which are gone by the time it is
    // awaited.
    asio::awaitable<void> createTrack(std::string named, std::int64_t channelCount,
                                      std::optional<std::string> before) override {
        return inner.createTrack(std::move(named), channelCount, std::move(before));
    }
    asio::awaitable<void> createTrackAfter(std::string named, std::int64_t channelCount,
                                           std::string after) override {
        return inner.createTrackAfter(std::move(named), channelCount, std::move(after));
    }
    // The returned list is the inner session's answer, not a copy of the names asked for.
    asio::awaitable<std::vector<std::string>> deleteTracks(std::vector<std::string> named) override {
        return inner.deleteTracks(std::move(named));
    }
    asio::awaitable<void> linkEditSelection() override { return inner.linkEditSelection(); }
    asio::awaitable<void> openSession(std::string atPath) override {
        return inner.openSession(std::move(atPath));
    }
    asio::awaitable<void> closeSession(bool saving) override { return inner.closeSession(saving); }
    // Name and folder are both strings, so a swapped pair would still compile; keep the order
    // name, folder, rate.
    asio::awaitable<void> createBlankSession(std::string named, std::string inFolder,
                                             std::int64_t sampleRate) override {
        return inner.createBlankSession(std::move(named), std::move(inFolder), sampleRate);
    }
    // Four strings in a row: the compiler cannot catch a wrong order, so the forwarding has to
    // repeat the parameter order exactly.
    asio::awaitable<void> createSessionFromTemplate(std::string named, std::string inFolder,
                                                    std::string templateGroup,
                                                    std::string templateName) override {
        return inner.createSessionFromTemplate(std::move(named), std::move(inFolder),
                                               std::move(templateGroup), std::move(templateName));
    }
    asio::awaitable<void> importTemplateSession(std::string atPath) override {
        return inner.importTemplateSession(std::move(atPath));
    }
    // The range is not checked or reordered here; start and end arrive at the inner session as
    // given.
    asio::awaitable<void> setTimelineSelection(std::int64_t start, std::int64_t end) override {
        return inner.setTimelineSelection(start, end);
    }
    asio::awaitable<std::optional<std::pair<std::int64_t, std::int64_t>>> timelineSelection() override {
        return inner.timelineSelection();
    }
    asio::awaitable<void> selectTracks(std::vector<std::string> names) override {
        return inner.selectTracks(std::move(names));
    }
    asio::awaitable<void> selectAllClips(std::string onTrack) override {
        return inner.selectAllClips(std::move(onTrack));
    }
    // Cut and paste are forwarded separately and nothing is remembered between them. A test that
    // swallows one of them leaves the other acting on the inner session's own state.
    asio::awaitable<void> cut() override { return inner.cut(); }
    asio::awaitable<void> paste() override { return inner.paste(); }
    asio::awaitable<void> spotClip(std::string id, std::string onTrack, std::int64_t atSample) override {
        return inner.spotClip(std::move(id), std::move(onTrack), atSample);
    }
    // The current name comes first, the new one second; both are strings, so nothing but the order
    // tells them apart.
    asio::awaitable<void> renameTrack(std::string current, std::string to) override {
        return inner.renameTrack(std::move(current), std::move(to));
    }
    asio::awaitable<void> setTrackColor(std::vector<std::string> names, std::int64_t colorIndex) override {
        return inner.setTrackColor(std::move(names), colorIndex);
    }
    asio::awaitable<void> createFolder(std::string named) override {
        return inner.createFolder(std::move(named));
    }
    asio::awaitable<std::vector<norvi::protools::PTSLClipListEntry>> clipList() override {
        return inner.clipList();
    }
    // Default arguments follow the static type of the call and are not inherited by an override,
    // so they are repeated here for callers that hold this type. All three values are then passed
    // on explicitly, so the inner session's defaults play no part.
    asio::awaitable<void> importSessionData(norvi::protools::PTSLSessionImport request,
                                            ImportWaitNote onWaiting = {},
                                            ImportedMedia media = ImportedMedia::mayBeMissing) override {
        return inner.importSessionData(std::move(request), std::move(onWaiting), media);
    }
    asio::awaitable<std::vector<ProToolsMarker>> markers() override { return inner.markers(); }
    asio::awaitable<void> createMarker(std::string named, std::string atTimecode,
                                       std::string comment) override {
        return inner.createMarker(std::move(named), std::move(atTimecode), std::move(comment));
    }
    asio::awaitable<std::string> sessionReport() override { return inner.sessionReport(); }
    asio::awaitable<std::string> sessionTimecodeRate() override { return inner.sessionTimecodeRate(); }
    asio::awaitable<void> closeVideoWindow() override { return inner.closeVideoWindow(); }
    asio::awaitable<void> pressTab() override { return inner.pressTab(); }
    asio::awaitable<void> dismissAutomationMismatch() override { return inner.dismissAutomationMismatch(); }
    asio::awaitable<void> colorSelection(std::int64_t paletteRow, std::int64_t paletteColumn) override {
        return inner.colorSelection(paletteRow, paletteColumn);
    }
    asio::awaitable<std::vector<std::string>> trackColorPalette() override {
        return inner.trackColorPalette();
    }
    asio::awaitable<void> closeColorPalette() override { return inner.closeColorPalette(); }
    asio::awaitable<void> changeChannelWidth(std::vector<std::string> of, bool toStereo) override {
        return inner.changeChannelWidth(std::move(of), toStereo);
    }
    asio::awaitable<void> duplicateTracks(std::vector<std::string> names, std::int64_t count) override {
        return inner.duplicateTracks(std::move(names), count);
    }
    asio::awaitable<void> reorderTracks(std::vector<std::string> to) override {
        return inner.reorderTracks(std::move(to));
    }
    // An empty optional is forwarded as empty, so its meaning is left to the inner session.
    asio::awaitable<void> moveTracks(std::vector<std::string> names,
                                     std::optional<std::string> toTopLevelBefore) override {
        return inner.moveTracks(std::move(names), std::move(toTopLevelBefore));
    }

protected:
    // Protected so that a derived test session can call the real one from its overrides, for
    // example to fail the first call and forward the second.
    ProToolsSessionControlling& inner;
};

} // namespace kadro::testing
