#pragma once
#include "NorviProToolsKit/Client/PTSLClient.h"
#include "NorviProToolsKit/Client/PTSLTransport.h"
#include "NorviProToolsKit/Envelope/BodyMessage.h"
#include "NorviProToolsKit/Envelope/PTSLCommandError.h"
#include "NorviProToolsKit/Envelope/PTSLHeaderVersion.h"
#include "NorviProToolsKit/Messaging/Import/BodyImport.h"
#include "NorviProToolsKit/Messaging/Session/BodyGetTimelineSelection.h"
#include "NorviProToolsKit/Messaging/Track/BodyCreateNewTracks.h"

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/MainBound.h"
#include "KadroShared/Core/Async/MainExecutor.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace norvi::protools {

// The scripting client: one per connection to the service. Its state is touched only on the main
// executor; every operation first moves there and resumes its caller on the caller's executor.
// Registration is single-flight; commands interleave while they wait for the host.
class GRPCPTSLClient final : public PTSLClient, public std::enable_shared_from_this<GRPCPTSLClient> {
public:
    // Accepts a refused reply's error list as a success when it returns true.
    using Tolerance = std::function<bool(const std::vector<PTSLCommandError>&)>;

    // Main-bound: released on another thread, the client is destroyed on the main thread.
    static std::shared_ptr<GRPCPTSLClient> make(std::string host, std::int64_t port,
                                                std::unique_ptr<PTSLTransport> transport, std::string label,
                                                PTSLHeaderVersion preferredHeaderVersion);

    // Makes sure the client is registered: returns at once when it is, joins a registration in flight,
    // or registers with header-version fall-back. Fails with the registration's error.
    asio::awaitable<void> connect(std::string companyName, std::string applicationName) override;

    // The generic command sender the typed operations go through: one request, its reply classified
    // into a response, warnings or a PTSLError; re-registers and retries once when the host no longer
    // knows the connection (when `allowingRecovery`).
    asio::awaitable<PTSLResponse> perform(PTSLCommand command, PTSLBody body, Tolerance tolerating,
                                          bool allowingRecovery);

    // Read on the main executor.
    std::optional<PTSLVersion> hostVersion() const { return hostVersion_; }
    const std::vector<std::string>& warningsOfLastCommand() const { return warningsOfLastCommand_; }
    const std::string& label() const { return label_; }
    PTSLTransport& transport() { return *transport_; }
    // The client's clock, which the older hosts' session-name polling sleeps on: the continuous clock
    // unless a test sets one.
    void useClock(std::shared_ptr<kadro::Clock> clock) { clock_ = std::move(clock); }

    // ---- typed operations (PTSLClient) ----
    asio::awaitable<void> close() override;
    asio::awaitable<void> openSession(std::string at) override;
    asio::awaitable<void> closeSession(bool saveOnClose) override;
    asio::awaitable<void> createSession(std::string name, std::string location, PTSLSampleRate sampleRate,
                                        PTSLBitDepth bitDepth,
                                        std::optional<PTSLSessionTemplate> fromTemplate) override;
    asio::awaitable<std::string> sessionName() override;
    asio::awaitable<SessionInfo> sessionInfo() override;
    asio::awaitable<std::vector<std::filesystem::path>> sessionFileLocations() override;
    asio::awaitable<std::string> exportSessionInfoAsText() override;

    asio::awaitable<std::vector<Track>> getTrackList() override;
    asio::awaitable<std::vector<Track>> getSelectedTracks() override;
    asio::awaitable<std::vector<TrackIsolationState>> trackIsolationStates() override;
    asio::awaitable<std::vector<std::string>> createTracks(std::int64_t count, std::string name,
                                                           PTSLTrackFormat format, PTSLNewTrackType type,
                                                           PTSLTrackTimebase timebase,
                                                           PTSLTrackInsertionPoint insertionPoint,
                                                           std::optional<std::string> relativeTo) override;
    asio::awaitable<void> deleteTracks(std::vector<std::string> named) override;
    asio::awaitable<void> setTrackSoloState(std::vector<std::string> trackNames, bool enabled) override;
    asio::awaitable<void> setTrackMuteState(std::vector<std::string> trackNames, bool enabled) override;
    asio::awaitable<void> setTrackOpenState(std::vector<std::string> trackNames, bool enabled) override;
    asio::awaitable<void> renameTargetTrack(std::string currentName, std::string newName) override;
    asio::awaitable<std::vector<std::string>> trackColorPalette() override;
    asio::awaitable<void> setTrackColor(std::vector<std::string> trackNames,
                                        std::int64_t colorIndex) override;
    asio::awaitable<void> selectTracksByName(std::vector<std::string> trackNames,
                                             PTSLSelectionMode mode) override;

    asio::awaitable<std::optional<TimelineSelection>> getTimelineSelection() override;
    asio::awaitable<std::optional<TimelineSelection>> timelineSelection(PTSLTimelineLocationType in) override;
    asio::awaitable<void> setTimelineSelection(std::string start, std::string stop) override;
    asio::awaitable<void> setTimelineSelection(std::string start, std::string stop, std::string marker,
                                               PTSLTimelineLocationType in) override;
    asio::awaitable<std::vector<PTSLClip>> clipList(double sampleRate) override;
    asio::awaitable<std::vector<PTSLMemoryLocation>> getMemoryLocations() override;
    asio::awaitable<void> selectAllClipsOnTrack(std::string named) override;
    asio::awaitable<void> cut() override;
    asio::awaitable<void> paste() override;
    asio::awaitable<void> renameTargetClip(std::string clipName, std::string newName,
                                           bool renameFile) override;

    asio::awaitable<void> importSessionData(std::string fromSession, PTSLMatchTrackOptions matchOptions,
                                            PTSLMainPlaylistOptions playlistOptions,
                                            PTSLAudioMediaOptions audioOptions,
                                            TrackDataToImport trackData) override;
    asio::awaitable<std::vector<std::string>>
    importAudioAsTrack(std::vector<std::filesystem::path> files, PTSLAudioOperation operation,
                       PTSLMediaDestination destination, PTSLMediaLocation location,
                       std::optional<std::filesystem::path> destinationPath,
                       std::optional<TimelineLocation> spotLocation) override;
    asio::awaitable<void> exportMix(BodyExportMix body) override;

    asio::awaitable<void> togglePlayState() override;
    asio::awaitable<PTSLTransportState> transportState() override;
    kadro::AsyncQueue<ProToolsSessionEvent> sessionEventStream() override;

    // The token's number in Hz ("SR_48000" → 48000); 44100 when it holds none.
    static std::int64_t parseSampleRate(std::string_view token);
    // The token's number in bits ("Bit32Float" → 32); 24 when it holds none.
    static std::int64_t parseBitDepth(std::string_view token);
    // One PollEvents message as a session event; none for anything else.
    static std::optional<ProToolsSessionEvent> decodeSessionEvent(const std::string& body);
    // A SubscribeToEvents refusal that only says the subscription exists already.
    static bool isAlreadySubscribed(const std::vector<PTSLCommandError>& errors);

    // The body's JSON text: compact, slashes escaped, the empty text for no body. Fails with the
    // encoder's error (a number JSON cannot hold, text that is not UTF-8).
    static std::string encodeBody(const PTSLBody& body);

    static bool isProtocolVersionMismatch(const std::vector<PTSLCommandError>& errors);
    // An entry of type SDK_SessionIdParseError, or (from older hosts) a message naming RegisterConnection.
    static bool isUnregisteredConnection(const std::vector<PTSLCommandError>& errors);
    static bool isNoOpenSession(const std::vector<PTSLCommandError>& errors);
    static bool isTransient(std::string_view connectionFailureMessage);

    // The header versions a registration tries, starting from `current`.
    static std::vector<PTSLHeaderVersion> registrationCandidates(const PTSLHeaderVersion& current);

    struct Handshake;

private:
    GRPCPTSLClient(std::string host, std::int64_t port, std::unique_ptr<PTSLTransport> transport,
                   std::string label, PTSLHeaderVersion preferredHeaderVersion);
    template <class T, class... Args> friend std::shared_ptr<T> kadro::makeMainBound(Args&&...);

    asio::awaitable<void> connectOnMain(std::string companyName, std::string applicationName);
    static asio::awaitable<void> runHandshake(std::weak_ptr<GRPCPTSLClient> client,
                                              std::shared_ptr<Handshake> flight, std::string companyName,
                                              std::string applicationName);
    asio::awaitable<void> registerOnMain(std::string companyName, std::string applicationName);
    asio::awaitable<void> registerWithFallback(const std::string& companyName,
                                               const std::string& applicationName);
    asio::awaitable<void> detectHostVersion(PTSLResponse registerResponse);

    asio::awaitable<PTSLResponse> performOnMain(PTSLCommand command, PTSLBody body, Tolerance tolerating,
                                                bool allowingRecovery);
    // What a reply's error text means: accepted (none, or warnings only), tolerated, or a lost
    // registration to recover; every other refusal is thrown as the command's error.
    enum class ErrorOutcome { accepted, tolerated, lostRegistration };
    ErrorOutcome classifyErrors(PTSLCommand command, const std::string& errorText,
                                const Tolerance& tolerating, bool allowingRecovery);
    // Fails a reply that is not tolerated when its status is a failure or unknown.
    static void checkStatus(PTSLCommand command, const PTSLResponse& response, const std::string& errorText);
    // Keeps or drops the registration after a failed send. A call `cancelledByCaller` is noted at info
    // level: its cancellation is no failure of the connection.
    void noteTransportFailure(PTSLCommand command, const std::exception_ptr& failure, bool cancelledByCaller);
    // The reason a lost registration is not recovered here; none when it is.
    std::optional<std::string> whyNoRecovery(PTSLCommand command, bool allowingRecovery) const;
    asio::awaitable<PTSLResponse> recover(PTSLCommand command, PTSLBody body, Tolerance tolerating);

    // Runs `work` (an operation's body) on the main executor; the caller resumes on its own.
    template <class T> static asio::awaitable<T> onMain(asio::awaitable<T> work) {
        auto main = kadro::MainExecutor::get();
        if constexpr (std::is_void_v<T>)
            co_await kadro::isolated(main, std::move(work));
        else
            co_return co_await kadro::isolated(main, std::move(work));
    }
    // Sends a command whose reply is not read; its body is made on the main executor.
    asio::awaitable<void> send(PTSLCommand command, std::function<PTSLBody()> makeBody);

    // Session reading: a command without a body, its reply parsed (PTSLReplyBody::parse).
    asio::awaitable<kadro::Json> replyBody(PTSLCommand command);
    asio::awaitable<std::string> stringField(PTSLCommand command, std::string key);
    asio::awaitable<std::string> sessionPath();
    asio::awaitable<SessionInfo> sessionInfoOnMain();
    asio::awaitable<std::vector<std::filesystem::path>> sessionFileLocationsOnMain();
    asio::awaitable<std::string> exportSessionInfoAsTextOnMain();

    // Track reading and the gated commands.
    enum class TrackListing { all, selected, isolation };
    asio::awaitable<std::vector<kadro::Json>> trackListEntries(TrackListing listing);
    asio::awaitable<std::vector<Track>> getTrackListOnMain();
    asio::awaitable<std::vector<Track>> getSelectedTracksOnMain();
    asio::awaitable<std::vector<TrackIsolationState>> trackIsolationStatesOnMain();
    asio::awaitable<std::vector<std::string>> createTracksOnMain(BodyCreateNewTracks body);
    asio::awaitable<std::vector<std::string>> trackColorPaletteOnMain();
    // Fails with "<command> requires Pro Tools 2025.10 or later" when the host is older; sends nothing then.
    void requireTrackMutation(PTSLCommand command) const;
    asio::awaitable<void> sendGated(PTSLCommand command, std::function<PTSLBody()> makeBody);
    // A solo, mute or open state set on the named tracks.
    asio::awaitable<void> setTrackState(PTSLCommand command, std::vector<std::string> trackNames,
                                        bool enabled);

    // Selection, clip list and memory locations.
    asio::awaitable<std::optional<TimelineSelection>> readSelection(BodyGetTimelineSelection body,
                                                                    bool pointIsSelection);
    // The selection in `in`, the body naming the unit the host version's way once this runs.
    asio::awaitable<std::optional<TimelineSelection>> readSelectionIn(PTSLTimelineLocationType in);
    asio::awaitable<std::vector<PTSLClip>> clipListOnMain(double sampleRate);
    asio::awaitable<std::vector<PTSLMemoryLocation>> getMemoryLocationsOnMain();
    // The entries of the pages after the first, until the listing's end.
    struct Listing;
    asio::awaitable<std::vector<kadro::Json>> remainingPages(const Listing& listing,
                                                             std::vector<kadro::Json> entries,
                                                             std::optional<std::int64_t> total,
                                                             std::size_t firstPageSize);

    // Import and export.
    asio::awaitable<std::vector<std::string>> importAudioOnMain(BodyImport body);
    asio::awaitable<void> exportMixOnMain(BodyExportMix body);

    // Transport and events.
    asio::awaitable<PTSLTransportState> transportStateOnMain();
    static asio::awaitable<void> produceEvents(std::weak_ptr<GRPCPTSLClient> client,
                                               kadro::AsyncQueue<ProToolsSessionEvent>::Producer events);
    asio::awaitable<void> streamSubscribedEvents(kadro::AsyncQueue<ProToolsSessionEvent>::Producer events);
    asio::awaitable<void> pollLegacySessionEvents(kadro::AsyncQueue<ProToolsSessionEvent>::Producer events);
    asio::awaitable<std::optional<std::string>> legacySessionName();

    std::string host_;
    std::int64_t port_;
    std::unique_ptr<PTSLTransport> transport_;
    std::string label_;
    std::string sessionId_;
    std::int64_t taskCounter_ = 0;
    PTSLHeaderVersion headerVersion_;
    std::shared_ptr<Handshake> handshake_;
    std::optional<std::string> registeredCompanyName_;
    std::optional<std::string> registeredApplicationName_;
    bool registering_ = false;
    std::optional<PTSLVersion> hostVersion_;
    bool hostVersionProbed_ = false;
    std::vector<std::string> warningsOfLastCommand_;
    std::shared_ptr<kadro::Clock> clock_ = kadro::ContinuousClock::shared();
};

} // namespace norvi::protools
