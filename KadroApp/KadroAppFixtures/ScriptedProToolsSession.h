/*
 * Lets code that drives a Pro Tools session run without Pro Tools. A call first adds its text to
 * `calls`, then returns what its handler gives or throws, so the record also holds the call that
 * failed. Operations with a handler are coroutines and do this when awaited; the others are plain
 * functions that throw from the call itself. A test sets the handlers it needs first and compares
 * `calls`, which keeps the order, afterwards.
 */
#pragma once
// Test-only: a session facade whose answers the test sets and whose calls it records. Operations a test
// does not script fail with "not scripted", so an unexpected call shows up as a failure.
#include "KadroApp/ProTools/ProToolsSessionControlling.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kadro::testing {

class ScriptedProToolsSession : public ProToolsSessionControlling {
public:
    // Only another name for std::function, which is what lets `answer` deduce T from the field
    // passed to it, void included.
    template <class T> using Answer = std::function<T()>;

    // Empty until the test sets it, so reaching currentSession without an answer throws; the
    // fields that start with a lambda succeed untouched.
    Answer<std::optional<ProToolsSessionIdentity>> onCurrentSession;
    Answer<bool> onIsReady = [] { return true; };
    Answer<std::vector<std::string>> onTrackNames;
    // Receives the names asked for. Its result is the operation's result, which CutJobCleanup
    // reads as the tracks that stayed, so an empty list means all were deleted.
    std::function<std::vector<std::string>(const std::vector<std::string>&)> onDeleteTracks;
    Answer<void> onCloseSession = [] {};
    Answer<void> onCreateBlankSession = [] {};

    // Every call, as "operation" or "operation(argument, ...)".
    std::vector<std::string> calls;

    // An asio awaitable starts only when awaited: the call is recorded then, not when the
    // awaitable is made, and the handler set at that moment is the one used.
    asio::awaitable<std::optional<ProToolsSessionIdentity>> currentSession() override {
        co_return answer("currentSession", onCurrentSession);
    }
    asio::awaitable<bool> isReady() override { co_return answer("isReady", onIsReady); }
    // The handler is not told `audioOnly`, so both kinds get the same answer; only the recorded
    // text, trackNames(audio) or trackNames(all), tells them apart.
    asio::awaitable<std::vector<std::string>> trackNames(bool audioOnly) override {
        co_return answer(std::string("trackNames(") + (audioOnly ? "audio" : "all") + ")", onTrackNames);
    }
    asio::awaitable<std::vector<std::string>> deleteTracks(std::vector<std::string> named) override {
        // Does by hand what `answer` does, because this handler takes an argument. The names A and
        // B are recorded as "deleteTracks(A, B)", an empty list as "deleteTracks()"; the error
        // text leaves the names out.
        std::string call = "deleteTracks(";
        for (std::size_t i = 0; i < named.size(); ++i) call += (i ? ", " : "") + named[i];
        calls.push_back(call + ")");
        if (!onDeleteTracks) throw std::runtime_error("not scripted: deleteTracks");
        co_return onDeleteTracks(named);
    }
    asio::awaitable<void> closeSession(bool saving) override {
        answer(std::string("closeSession(") + (saving ? "saving" : "not saving") + ")", onCloseSession);
        // Makes the function a coroutine; without it there would be no awaitable to return.
        co_return;
    }
    asio::awaitable<void> createBlankSession(std::string named, std::string inFolder,
                                             std::int64_t sampleRate) override {
        answer("createBlankSession(" + named + ", " + inFolder + ", " + std::to_string(sampleRate) + ")",
               onCreateBlankSession);
        co_return;
    }
    // Has no handler but still records its arguments, so a test can check them after the failure;
    // the operations below record their bare name.
    asio::awaitable<void> createSessionFromTemplate(std::string named, std::string inFolder, std::string group,
                                                    std::string templateName) override {
        unscripted("createSessionFromTemplate(" + named + ", " + inFolder + ", " + group + ", " + templateName + ")");
    }

    // No co_return in these bodies, so they throw before any awaitable exists. Scripting one takes
    // a handler field and a body that co_returns `answer`, which also moves the record and the
    // throw to the await.
    asio::awaitable<std::vector<ProToolsTrackInfo>> trackList() override { unscripted("trackList"); }
    asio::awaitable<void> settle(std::int64_t) override { unscripted("settle"); }
    asio::awaitable<void> createTrack(std::string, std::int64_t, std::optional<std::string>) override {
        unscripted("createTrack");
    }
    asio::awaitable<void> createTrackAfter(std::string, std::int64_t, std::string) override {
        unscripted("createTrackAfter");
    }
    asio::awaitable<void> linkEditSelection() override { unscripted("linkEditSelection"); }
    asio::awaitable<void> openSession(std::string) override { unscripted("openSession"); }
    asio::awaitable<void> importTemplateSession(std::string) override { unscripted("importTemplateSession"); }
    asio::awaitable<void> setTimelineSelection(std::int64_t, std::int64_t) override {
        unscripted("setTimelineSelection");
    }
    asio::awaitable<std::optional<std::pair<std::int64_t, std::int64_t>>> timelineSelection() override {
        unscripted("timelineSelection");
    }
    asio::awaitable<void> selectTracks(std::vector<std::string>) override { unscripted("selectTracks"); }
    asio::awaitable<void> selectAllClips(std::string) override { unscripted("selectAllClips"); }
    asio::awaitable<void> cut() override { unscripted("cut"); }
    asio::awaitable<void> paste() override { unscripted("paste"); }
    asio::awaitable<void> spotClip(std::string, std::string, std::int64_t) override { unscripted("spotClip"); }
    asio::awaitable<void> renameTrack(std::string, std::string) override { unscripted("renameTrack"); }
    asio::awaitable<void> setTrackColor(std::vector<std::string>, std::int64_t) override {
        unscripted("setTrackColor");
    }
    asio::awaitable<void> createFolder(std::string) override { unscripted("createFolder"); }
    asio::awaitable<std::vector<norvi::protools::PTSLClipListEntry>> clipList() override {
        unscripted("clipList");
    }
    // Default arguments follow the static type: calls through this class use these, calls through
    // the interface use the ones declared there.
    asio::awaitable<void> importSessionData(norvi::protools::PTSLSessionImport, ImportWaitNote = {},
                                            ImportedMedia = ImportedMedia::mayBeMissing) override {
        unscripted("importSessionData");
    }
    asio::awaitable<std::vector<ProToolsMarker>> markers() override { unscripted("markers"); }
    asio::awaitable<void> createMarker(std::string, std::string, std::string) override { unscripted("createMarker"); }
    asio::awaitable<std::string> sessionReport() override { unscripted("sessionReport"); }
    asio::awaitable<std::string> sessionTimecodeRate() override { unscripted("sessionTimecodeRate"); }
    asio::awaitable<void> closeVideoWindow() override { unscripted("closeVideoWindow"); }
    asio::awaitable<void> pressTab() override { unscripted("pressTab"); }
    asio::awaitable<void> dismissAutomationMismatch() override { unscripted("dismissAutomationMismatch"); }
    asio::awaitable<void> colorSelection(std::int64_t, std::int64_t) override { unscripted("colorSelection"); }
    asio::awaitable<std::vector<std::string>> trackColorPalette() override { unscripted("trackColorPalette"); }
    asio::awaitable<void> closeColorPalette() override { unscripted("closeColorPalette"); }
    asio::awaitable<void> changeChannelWidth(std::vector<std::string>, bool) override {
        unscripted("changeChannelWidth");
    }
    asio::awaitable<void> duplicateTracks(std::vector<std::string>, std::int64_t) override {
        unscripted("duplicateTracks");
    }
    asio::awaitable<void> reorderTracks(std::vector<std::string>) override { unscripted("reorderTracks"); }
    asio::awaitable<void> moveTracks(std::vector<std::string>, std::optional<std::string>) override {
        unscripted("moveTracks");
    }

private:
    // Records before it checks or runs the handler, so a handler already finds its own call in
    // `calls`. What the handler throws reaches the awaiting code unchanged, which is how a test
    // plays a failing operation.
    template <class T> T answer(std::string call, const Answer<T>& scripted) {
        calls.push_back(call);
        if (!scripted) throw std::runtime_error("not scripted: " + call);
        return scripted();
    }
    // Being noreturn is what lets the callers promise an awaitable and yet have no return
    // statement.
    [[noreturn]] void unscripted(const std::string& call) {
        calls.push_back(call);
        throw std::runtime_error("not scripted: " + call);
    }
};

} // namespace kadro::testing
