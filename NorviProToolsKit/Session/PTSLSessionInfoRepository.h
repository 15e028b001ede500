#pragma once
#include "NorviProToolsKit/Client/PTSLClient.h"
#include "NorviProToolsKit/Protocols/SessionInfoRepository.h"
#include "NorviProToolsKit/Session/SessionGate.h"

#include <exception>
#include <memory>

namespace norvi::protools {

// Answers questions about the open session, each as one short conversation with Pro Tools (register,
// commands, close), one conversation at a time in call order. Keeps no session state of its own.
class PTSLSessionInfoRepository final : public SessionInfoRepository {
public:
    explicit PTSLSessionInfoRepository(std::shared_ptr<PTSLClient> client);

    asio::awaitable<std::optional<SessionInfo>> currentSessionInfo() override;
    asio::awaitable<bool> hasOpenSession() override;
    asio::awaitable<void> openSession(std::filesystem::path at) override;
    asio::awaitable<void> createSession(std::string named, std::filesystem::path in, std::int64_t sampleRate,
                                        std::int64_t bitDepth,
                                        std::optional<PTSLSessionTemplate> fromTemplate) override;
    asio::awaitable<std::vector<std::filesystem::path>> sessionAudioFiles() override;
    asio::awaitable<std::vector<SessionTrackImport>> sessionArrangement() override;

    // Pro Tools cannot be reached: connection failures, time-outs, no connection.
    static bool isConnectionFailure(std::exception_ptr error);
    // Pro Tools runs without an open session.
    static bool isNoOpenSession(std::exception_ptr error);
    // By extension only: wav, aif, aiff, bwf, caf, mp3, m4a in any case.
    static bool isAudioFile(const std::filesystem::path& file);
    // "Audio Files" beside a .ptx session file, else inside the session path.
    static std::filesystem::path audioFolder(const std::filesystem::path& sessionPath);

private:
    using Self = PTSLSessionInfoRepository;

    // Runs `body` once this call's turn at the gate has come; a cancelled wait fails with
    // operation_aborted. The gate is released after the body on every path.
    template <class T, class... Args>
    asio::awaitable<T> gated(asio::awaitable<T> (Self::*body)(Args...), Args... args);

    asio::awaitable<std::optional<SessionInfo>> currentSessionInfoBody();
    asio::awaitable<bool> hasOpenSessionBody();
    asio::awaitable<void> openSessionBody(std::filesystem::path at);
    asio::awaitable<void> createSessionBody(std::string named, std::filesystem::path in,
                                            std::int64_t sampleRate, std::int64_t bitDepth,
                                            std::optional<PTSLSessionTemplate> fromTemplate);
    asio::awaitable<std::vector<SessionTrackImport>> sessionArrangementBody();
    asio::awaitable<std::vector<std::filesystem::path>> referencedAudioFilesBody();

    asio::awaitable<void> connect();
    asio::awaitable<std::vector<std::filesystem::path>> referencedAudioFiles();
    asio::awaitable<std::vector<std::filesystem::path>> audioFilesInSessionFolder();

    std::shared_ptr<PTSLClient> client_;
    SessionGate gate_;
};

} // namespace norvi::protools
