#pragma once
#include "NorviProToolsKit/Client/PTSLTransport.h"
#include "NorviProToolsKit/Envelope/BodyMessage.h"
#include "NorviProToolsKit/Envelope/PTSLCommandError.h"
#include "NorviProToolsKit/Envelope/PTSLHeaderVersion.h"

#include "KadroShared/Core/Async/MainBound.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvi::protools {

// The scripting client: one per connection to the service. Its state is touched only on the main
// executor; every operation first moves there and resumes its caller on the caller's executor.
// Registration is single-flight; commands interleave while they wait for the host.
class GRPCPTSLClient : public std::enable_shared_from_this<GRPCPTSLClient> {
public:
    // Accepts a refused reply's error list as a success when it returns true.
    using Tolerance = std::function<bool(const std::vector<PTSLCommandError>&)>;

    // Main-bound: released on another thread, the client is destroyed on the main thread.
    static std::shared_ptr<GRPCPTSLClient> make(std::string host, std::int64_t port,
                                                std::unique_ptr<PTSLTransport> transport, std::string label,
                                                PTSLHeaderVersion preferredHeaderVersion);

    // Makes sure the client is registered: returns at once when it is, joins a registration in flight,
    // or registers with header-version fall-back. Fails with the registration's error.
    asio::awaitable<void> connect(std::string companyName, std::string applicationName);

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

    // The body's JSON text: compact, slashes escaped, the empty text for no body. Fails with the
    // encoder's error (a number JSON cannot hold, text that is not UTF-8).
    static std::string encodeBody(const PTSLBody& body);

    static bool isProtocolVersionMismatch(const std::vector<PTSLCommandError>& errors);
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
    void noteTransportFailure(PTSLCommand command, const std::exception_ptr& failure);
    // The reason a lost registration is not recovered here; none when it is.
    std::optional<std::string> whyNoRecovery(PTSLCommand command, bool allowingRecovery) const;
    asio::awaitable<PTSLResponse> recover(PTSLCommand command, PTSLBody body, Tolerance tolerating);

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
};

} // namespace norvi::protools
