/*
 * Drives the panel end of a connection with blocking socket calls, so a test can send frames and
 * wait for the daemon's. Outgoing frames are encoded and written whole by sendBytes. Incoming
 * bytes pass through receiveWithin, the one place that reads the socket, into the reassembler and
 * on to the ready_ queue, from which receive, next, answer and the two silence checks take their
 * frames. Frames put back there are seen again by later reads.
 */
#include "NorviQuillonKit/QuillonTesting/PanelTestClient.h"

#include "NorviQuillonKit/QuillonWire/PanelCodec.h"
#include "NorviQuillonKit/QuillonWire/PanelWire.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace quillon::testing {

PanelTestClient::PanelTestClient(const std::filesystem::path& socket, std::chrono::milliseconds timeout)
    : timeout_(timeout) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "socket");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // close may overwrite errno, so it is saved first; the destructor does not run for a
        // throwing constructor, so the descriptor is closed here.
        const int error = errno;
        ::close(fd_);
        throw std::system_error(error, std::generic_category(), "connect " + socket.string());
    }
}

std::unique_ptr<PanelTestClient> PanelTestClient::adopting(int fd, std::chrono::milliseconds timeout) {
    return std::unique_ptr<PanelTestClient>(new PanelTestClient(fd, timeout));
}

PanelTestClient::~PanelTestClient() {
    close();
}

void PanelTestClient::close() {
    if (fd_ >= 0) ::close(fd_);
    // Marks the descriptor as gone, so the destructor after an explicit close does not close a
    // reused number.
    fd_ = -1;
}

PanelHello PanelTestClient::hello(PanelCapabilities capabilities) {
    return PanelHello{
        std::string(PanelWire::helloMagic),    PanelWire::protocolVersion,
        std::string(PanelWire::kitVersion),    PanelBundleIdentifier::make("com.kadro.tests.panel").value(),
        static_cast<std::int32_t>(::getpid()), capabilities};
}

PanelFrame PanelTestClient::helloFrame(const PanelHello& hello, std::uint64_t requestId) {
    return PanelCodec::frame(PanelOpcode::hello, requestId, hello);
}

PanelHelloAck PanelTestClient::handshake(PanelCapabilities capabilities) {
    send(helloFrame(hello(capabilities)));
    const PanelFrame answer = next();
    if (answer.opcode != PanelOpcode::helloAck)
        throw std::runtime_error("handshake answered with opcode " + answer.opcode.description());
    return PanelCodec::decode<PanelHelloAck>(answer.payload);
}

void PanelTestClient::send(const PanelFrame& frame) {
    const Bytes bytes = frame.encoded();
    sendBytes(bytes);
}

void PanelTestClient::sendBytes(std::span<const std::uint8_t> bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the running offset; MSG_NOSIGNAL turns a
        // closed peer into an EPIPE error instead of a signal that would end the test process.
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::system_error(errno, std::generic_category(), "send");
        sent += static_cast<std::size_t>(n);
    }
}

void PanelTestClient::request(PanelOpcode opcode, std::uint64_t id, Bytes payload) {
    send(PanelFrame(opcode, id, std::move(payload)));
}

// An empty result means a time-out when timedOut is set, otherwise that the connection ended.
std::optional<PanelFrame> PanelTestClient::receiveWithin(std::chrono::milliseconds wait, bool& timedOut) {
    timedOut = false;
    // Fixed once, so interrupted polls and partial frames use up the wait rather than restart it.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::uint8_t buffer[64 * 1024];
    while (ready_.empty() && !peerClosed_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd_, POLLIN, 0};
        // Clamped because poll takes a negative time-out as wait forever: 20 ms past the deadline,
        // left is -20 and poll gets 0, a single check without waiting.
        const int polled = ::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) {
            timedOut = true;
            return std::nullopt;
        }
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        // Zero is the peer's end of stream; a read error such as a reset counts as closed too.
        if (n <= 0) {
            peerClosed_ = true;
            break;
        }
        // One read may complete several frames or none; with none the loop polls again.
        for (auto& frame : reassembler_.append(std::span(buffer, static_cast<std::size_t>(n))))
            ready_.push_back(std::move(frame));
    }
    if (ready_.empty()) return std::nullopt;
    PanelFrame frame = std::move(ready_.front());
    ready_.pop_front();
    return frame;
}

std::optional<PanelFrame> PanelTestClient::receive() {
    bool timedOut = false;
    auto frame = receiveWithin(timeout_, timedOut);
    if (timedOut) throw std::runtime_error("no frame from the daemon in time");
    return frame;
}

PanelFrame PanelTestClient::next() {
    auto frame = receive();
    if (!frame) throw std::runtime_error("the daemon closed the connection");
    return std::move(*frame);
}

bool PanelTestClient::closedWithoutMoreFrames(std::chrono::milliseconds wait) {
    bool timedOut = false;
    const auto frame = receiveWithin(wait, timedOut);
    return !timedOut && !frame;
}

bool PanelTestClient::silentFor(std::chrono::milliseconds wait) {
    bool timedOut = false;
    const auto frame = receiveWithin(wait, timedOut);
    // A frame that arrived goes back to the front, so the check does not consume it.
    if (frame) ready_.push_front(*frame);
    return timedOut;
}

PanelTestClient::Answer PanelTestClient::answer(std::uint64_t id) {
    Answer answer;
    std::deque<PanelFrame> others;
    for (;;) {
        PanelFrame frame = next();
        if (frame.requestId != id) {
            others.push_back(std::move(frame));
            continue;
        }
        if (frame.opcode == PanelOpcode::progress) {
            answer.progress.push_back(PanelCodec::decode<PanelProgress>(frame.payload));
            continue;
        }
        if (frame.opcode == PanelOpcode::error)
            answer.error = errorOf(frame);
        else
            answer.result = std::move(frame.payload);
        break;
    }
    // Puts the set-aside frames back in arrival order: for id 7 and arrivals 8, 9, 7, the queue
    // starts with 8, 9 again.
    ready_.insert(ready_.begin(), others.begin(), others.end());
    return answer;
}

PanelErrorFrame PanelTestClient::errorOf(const PanelFrame& frame) {
    if (frame.opcode != PanelOpcode::error)
        throw std::runtime_error("expected an error frame, got opcode " + frame.opcode.description());
    return PanelCodec::decode<PanelErrorFrame>(frame.payload);
}

} // namespace quillon::testing
