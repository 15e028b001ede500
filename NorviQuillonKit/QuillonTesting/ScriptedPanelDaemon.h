#pragma once
// A daemon stand-in for client tests: a real listening Unix socket whose connections are served one
// after another by scripts on a thread of the daemon's own, with frames from the wire library.
#include "NorviQuillonKit/QuillonTesting/PanelTestClient.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quillon::testing {

class ScriptedPanelDaemon {
public:
    // Serves one accepted connection; `panel` is the daemon's end of it. The connection is closed
    // when the script returns. A script that throws is recorded as a failure.
    using Script = std::function<void(PanelTestClient& panel)>;

    // Listens on `socket` (replacing a stale file). Connection n runs script n; connections beyond
    // the scripts run the last one. `receiveBufferBytes` > 0 shrinks the accepted sockets' receive
    // buffers (slow readers). Throws std::system_error.
    ScriptedPanelDaemon(std::filesystem::path socket, std::vector<Script> scripts,
                        int receiveBufferBytes = 0);
    ~ScriptedPanelDaemon();
    ScriptedPanelDaemon(const ScriptedPanelDaemon&) = delete;
    ScriptedPanelDaemon& operator=(const ScriptedPanelDaemon&) = delete;

    const std::filesystem::path& socket() const { return socket_; }
    int accepted() const { return accepted_.load(); }

    // Stops accepting, waits for the script in progress and returns every failure recorded.
    std::vector<std::string> finish();

    // Script steps.
    // Reads the next frame, which must be a HELLO, and returns its body.
    static PanelHello readHello(PanelTestClient& panel);
    // The bytes of a HELLO-ACK.
    static Bytes acknowledgementBytes(PanelCapabilities negotiated = PanelTestClient::allCapabilities,
                                      std::string daemonBuild = "1.0.0");
    // Reads the HELLO and answers with a HELLO-ACK.
    static PanelHello acceptHello(PanelTestClient& panel,
                                  PanelCapabilities negotiated = PanelTestClient::allCapabilities);
    static Bytes resultBytes(std::uint64_t id, Bytes payload);
    static Bytes progressBytes(std::uint64_t id, PanelProgress progress);
    // Answers every request with its own payload until the panel closes the connection.
    static void echoRequests(PanelTestClient& panel);
    // Accepts the HELLO, then echoes.
    static void echoUntilClosed(PanelTestClient& panel);

private:
    void serve();
    void runScript(int fd);

    std::filesystem::path socket_;
    std::vector<Script> scripts_;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::mutex failuresLock_;
    std::vector<std::string> failures_;
    std::thread thread_;
};

} // namespace quillon::testing
