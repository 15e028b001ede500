#pragma once
#include "NorviProToolsKit/Client/PTSLExtensionClient.h"
#include "NorviProToolsKit/Envelope/PTSLVersion.h"

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/ContinuousClock.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace ptsl {
class Request;
class Response;
} // namespace ptsl

namespace norvi::protools {

class PTSLWire;

// The raw scripting client over one wire. It registers as Norvi/Kadro on its own connection and keeps
// the session identifier of the last registration; every other command needs one.
class GRPCPTSLExtensionClient final : public PTSLExtensionClient {
public:
    // How long the import's status stream may stay silent, and the time limit of its unary fallback.
    static constexpr kadro::Duration importSilenceLimit = std::chrono::seconds(300);

    // Over a GRPCPTSLWire of its own to the service at `host`:`port`; `clock` times the import's
    // silence limit.
    GRPCPTSLExtensionClient(std::string host, std::int64_t port,
                            std::shared_ptr<kadro::Clock> clock = kadro::ContinuousClock::shared());
    // Over the given wire.
    explicit GRPCPTSLExtensionClient(std::unique_ptr<PTSLWire> wire,
                                     std::shared_ptr<kadro::Clock> clock = kadro::ContinuousClock::shared());
    ~GRPCPTSLExtensionClient() override;

    asio::awaitable<void> connect() override;
    asio::awaitable<bool> isHostReady() override;
    asio::awaitable<std::string> sessionTimecodeRate() override;
    asio::awaitable<std::string> sessionReport() override;
    asio::awaitable<std::vector<PTSLClipListEntry>> clipList() override;
    asio::awaitable<void> setTimelineSelection(std::int64_t inSample, std::int64_t outSample) override;
    asio::awaitable<void> spotClip(std::string id, std::string onTrack, std::int64_t atSample,
                                   std::optional<std::int64_t> colorIndex) override;
    asio::awaitable<void> createMarker(std::string named, std::string atTimecode, std::string comment,
                                       std::int64_t colorIndex) override;
    asio::awaitable<void> importSessionData(PTSLSessionImport request, StatusHandler onStatus) override;

    // The session identifier of the last registration; empty before the first.
    const std::string& sessionID() const { return sessionID_; }
    // The host's scripting version as the first registration learnt it (its reply header, else
    // GetPTSLVersion); none for a 2024 host or one that did not say. The bodies and the commands sent
    // follow it: a host without one gets the 2024 spellings, and no clip list or spotting by clip id.
    const std::optional<PTSLVersion>& hostVersion() const { return hostVersion_; }

    struct Command;

private:
    // The envelope of a command (header version 5.0.0, no task id); fails with notConnected, before
    // anything is sent, when the command needs the session identifier and there is none yet.
    ptsl::Request makeRequest(std::int32_t wireNumber, const std::optional<nlohmann::json>& body,
                              bool needsSession) const;
    // One unary call; the wire's failures become timedOut or commandFailed naming the command.
    asio::awaitable<ptsl::Response> sendRaw(ptsl::Request request, const char* name, kadro::Duration timeout);
    // Sends one command (no body: nothing) and returns its decoded reply body.
    asio::awaitable<nlohmann::json> run(const Command& command, std::optional<nlohmann::json> body);
    // Reads the import's status stream to its end; the report to judge, or none when the unary call
    // must be sent instead.
    asio::awaitable<std::optional<ptsl::Response>> readImportStream(const ptsl::Request& envelope,
                                                                    const StatusHandler& onStatus);

    // GetPTSLVersion's answer as a version; none when the host names none past 2021 or refuses.
    asio::awaitable<std::optional<PTSLVersion>> askedVersion();
    // Fails with commandFailed, before anything is sent, when the host is older than `since`.
    void requireVersion(const Command& command, const PTSLVersion& since) const;

    std::unique_ptr<PTSLWire> wire_;
    std::shared_ptr<kadro::Clock> clock_;
    std::string sessionID_;
    std::optional<PTSLVersion> hostVersion_;
};

} // namespace norvi::protools
