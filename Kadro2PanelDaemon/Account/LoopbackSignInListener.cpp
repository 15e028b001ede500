/*
 * Runs one browser sign-in over a local HTTP port, from opening the port to handing over a token
 * or a failure. start() opens the port and spawns the accept loop, which gives each connection its
 * own task; that task reads a request head, lets answer() judge it and passes an outcome, if there
 * is one, to finish(). cancel() and a wait() that runs out of time end in finish() too, and the
 * first outcome to reach it stays. start() has to run before the browser is sent off, because the
 * port number is known only then.
 */
#include "Kadro2PanelDaemon/Account/LoopbackSignInListener.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/WithTimeout.h"
#include "KadroShared/Core/Coding/HexText.h"

#include <asio/experimental/as_tuple.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

#include <array>
#include <sys/random.h>

namespace kadro {

namespace {

using asio::ip::tcp;

constexpr std::size_t maxHeadBytes = 16 * 1024;
// Two hexadecimal digits per byte, so 24 bytes give the 48 digits of state().
constexpr std::size_t stateBytes = 24;

std::string randomState() {
    std::array<std::uint8_t, stateBytes> bytes{};
    std::size_t filled = 0;
    // getrandom may be interrupted by a signal or give fewer bytes than asked, so the loop goes on
    // from `filled` until the array is full.
    while (filled < bytes.size()) {
        const ssize_t n = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::system_error(errno, std::system_category(), "no secure random bytes");
        filled += static_cast<std::size_t>(n);
    }
    return lowerHex(bytes);
}

// The loop has no early exit, so its running time does not tell how many leading characters match.
// Only a different length returns at once, and the length of the state is fixed and no secret.
bool equalInConstantTime(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// Empty pieces are left out, so "a&&b" gives "a" and "b". The views point into `text`, which must
// outlive them.
std::vector<std::string_view> piecesOf(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        const auto at = text.find(separator);
        const auto piece = text.substr(0, at);
        if (!piece.empty()) pieces.push_back(piece);
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + separator.size());
    }
    return pieces;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// None for a "%" not followed by two hexadecimal digits.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must lie inside the text: "%4" has size 2, and 0 + 2 >= 2 gives none. For
        // "%2F" the result is 2 * 16 + 15 = 47, which is "/". A "+" stays a "+".
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

// `value` is none for a bare "name" and an empty string for "name=".
struct QueryItem {
    std::string name;
    std::optional<std::string> value;
};

// Splitting comes before decoding, so an encoded "&" or "=" stays inside its value: "token=a%3Db"
// gives the value "a=b". One malformed piece fails the whole query.
std::optional<std::vector<QueryItem>> queryItems(std::string_view query) {
    std::vector<QueryItem> items;
    for (const auto piece : piecesOf(query, "&")) {
        const auto equals = piece.find('=');
        auto name = percentDecoded(piece.substr(0, equals));
        if (!name) return std::nullopt;
        QueryItem item{std::move(*name), std::nullopt};
        if (equals != std::string_view::npos) {
            item.value = percentDecoded(piece.substr(equals + 1));
            if (!item.value) return std::nullopt;
        }
        items.push_back(std::move(item));
    }
    return items;
}

// With duplicates the first one counts: "state=a&state=b" is judged by "a". The pointer leads into
// `items`.
const QueryItem* firstItem(const std::vector<QueryItem>& items, std::string_view name) {
    for (const auto& item : items)
        if (item.name == name) return &item;
    return nullptr;
}

std::string response(std::string_view status, const std::string& body) {
    return "HTTP/1.1 " + std::string(status) +
           "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
}

const std::string& notFound() {
    static const std::string text = response("404 Not Found", "");
    return text;
}

// The request's head (through the empty line); none when it is longer than the limit.
asio::awaitable<std::optional<std::string>> readHead(tcp::socket& socket) {
    std::string head;
    std::array<char, 4096> buffer{};
    while (head.size() < maxHeadBytes) {
        // The last read is cut to what is left, so `head` never grows past maxHeadBytes.
        const std::size_t room = std::min(buffer.size(), maxHeadBytes - head.size());
        const std::size_t n =
            co_await socket.async_read_some(asio::buffer(buffer.data(), room), asio::use_awaitable);
        head.append(buffer.data(), n);
        // The whole text is searched, not just the new part, because the empty line may be split
        // between two reads. Bytes that arrived after it stay in the result.
        if (head.find("\r\n\r\n") != std::string::npos) co_return head;
    }
    co_return std::nullopt;
}

} // namespace

std::string LoopbackSignInListener::page(const std::string& product, bool signedIn) {
    const std::string message =
        signedIn ? "You're signed in. Go back to Pro Tools to continue with " + product + "."
                 : "Sign-in did not finish. Go back to Pro Tools and try again.";
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + product +
           "</title>\n<style>body{font:16px "
           "-apple-system,sans-serif;background:#1e1e1e;color:#ddd;display:flex;\n"
           "height:100vh;margin:0;align-items:center;justify-content:center;text-align:center}</style>\n"
           "</head><body><p>" +
           message + "<br><br>You can close this tab.</p></body></html>";
}

std::shared_ptr<LoopbackSignInListener> LoopbackSignInListener::make(std::string product, Executor executor,
                                                                     Options options) {
    // The constructor is private, so std::make_shared could not reach it. The object must be owned
    // by a shared_ptr because its tasks call shared_from_this().
    return std::shared_ptr<LoopbackSignInListener>(
        new LoopbackSignInListener(std::move(product), std::move(executor), std::move(options)));
}

// Members are initialised in the order of their declaration, so strand_ is ready when acceptor_
// and connections_ are built on it.
LoopbackSignInListener::LoopbackSignInListener(std::string product, Executor executor, Options options)
    : state_(randomState()), product_(std::move(product)),
      strand_(asio::make_strand(executor)), options_{options.clock ? options.clock
                                                                   : ContinuousClock::shared(),
                                                     options.requestTimeout},
      acceptor_(strand_), connections_(strand_) {}

asio::awaitable<std::uint16_t> LoopbackSignInListener::start() {
    std::uint16_t port = 0;
    try {
        // Port 0 lets the system choose a free port, which is read back after listen().
        const tcp::endpoint loopback(asio::ip::address_v4::loopback(), 0);
        acceptor_.open(loopback.protocol());
        acceptor_.set_option(tcp::acceptor::reuse_address(true));
        acceptor_.bind(loopback);
        acceptor_.listen();
        port = acceptor_.local_endpoint().port();
    } catch (const std::system_error&) {
        port = 0;
    }
    {
        std::lock_guard lock(mutex_);
        // A cancel() that came before start() has already set the outcome, so the port is closed
        // again and start() throws.
        listening_ = port != 0 && !outcome_;
    }
    if (!listening_) {
        std::error_code ignored;
        acceptor_.close(ignored);
        throw AuthError::browserSignIn(Failure::cannotListen);
    }
    connections_.spawn(acceptConnections(), "sign-in listener");
    co_return port;
}

asio::awaitable<void> LoopbackSignInListener::acceptConnections() {
    // Keeps the listener alive while the loop is suspended, even when every outside owner has let
    // go.
    const auto self = shared_from_this();
    for (;;) {
        auto accepting = acceptor_.async_accept(asio::experimental::as_tuple(asio::use_awaitable));
        auto [error, socket] = co_await std::move(accepting);
        if (error) co_return; // closed once the sign-in ended
        connections_.spawn(serve(std::move(socket)), "sign-in connection");
    }
}

asio::awaitable<void> LoopbackSignInListener::serve(tcp::socket socket) {
    const auto self = shared_from_this();
    // Two levels of none: the outer one means that no head came in time, the inner one that the
    // head was too long. The first closes the socket without a reply, the second is answered with
    // 404.
    std::optional<std::optional<std::string>> head;
    try {
        auto reading = readHead(socket);
        head = co_await withTimeout(*options_.clock, options_.requestTimeout, std::move(reading));
    } catch (const std::system_error&) {
        co_return; // the peer went away
    }
    if (!head) co_return; // no request in time: the socket closes
    std::optional<Outcome> outcome;
    const std::string reply = *head ? answer(**head, outcome) : notFound();
    auto writing =
        asio::async_write(socket, asio::buffer(reply), asio::experimental::as_tuple(asio::use_awaitable));
    co_await std::move(writing);
    std::error_code ignored;
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    // The outcome is passed on only after the reply was written, so the browser has been sent its
    // page before the waiters go on.
    if (outcome) finish(*outcome);
}

std::string LoopbackSignInListener::answer(const std::string& head, std::optional<Outcome>& outcome) const {
    const auto lines = piecesOf(head, "\r\n");
    const auto words = lines.empty() ? std::vector<std::string_view>{} : piecesOf(lines.front(), " ");
    if (words.size() < 2 || words[0] != "GET") return notFound();
    std::string_view target = words[1];
    target = target.substr(0, target.find('#'));
    const auto question = target.find('?');
    const auto path = percentDecoded(target.substr(0, question));
    // Without a "?" the query is empty, which is valid. A plain "/signin" therefore fails at the
    // state check below and gets the failure page, not a 404.
    const auto items =
        queryItems(question == std::string_view::npos ? std::string_view{} : target.substr(question + 1));
    // Other paths, such as a browser's own request for "/favicon.ico", get a 404 and leave the
    // outcome unset.
    if (!path || *path != "/signin" || !items) return notFound();

    const QueryItem* state = firstItem(*items, "state");
    if (!state || !state->value || !equalInConstantTime(*state->value, state_))
        return response("200 OK", page(product_, false)); // not ours: the sign-in goes on
    const QueryItem* token = firstItem(*items, "token");
    // The state matched, so this is the awaited return, and a missing or empty token ends the
    // sign-in.
    if (!token || !token->value || token->value->empty()) {
        outcome = Failure::noToken;
        return response("200 OK", page(product_, false));
    }
    outcome = Return{*token->value};
    return response("200 OK", page(product_, true));
}

void LoopbackSignInListener::finish(const Outcome& outcome) {
    std::vector<OneShot<Outcome>::Promise> waiters;
    bool wasListening = false;
    {
        std::lock_guard lock(mutex_);
        // The first outcome wins; a later cancel, timeout or request changes nothing.
        if (outcome_) return;
        outcome_ = outcome;
        // The waiters are taken out under the lock but resumed after it is released, because a
        // resumed wait() locks the same mutex in storedOutcome().
        waiters.swap(waiters_);
        wasListening = std::exchange(listening_, false);
    }
    // The port closes, on the strand, before anyone hears the outcome.
    auto end = [self = shared_from_this(), wasListening, waiters = std::move(waiters), outcome] {
        if (wasListening) {
            std::error_code ignored;
            self->acceptor_.close(ignored);
        }
        for (const auto& waiter : waiters)
            waiter.resume(outcome);
    };
    // With no open port there is nothing to close, and on the strand the acceptor may be touched
    // directly, so both cases run at once. A cancel() from another thread while listening is sent
    // to the strand.
    if (!wasListening || strand_.running_in_this_thread())
        end();
    else
        connections_.spawn(isolated(strand_, std::move(end)), "sign-in listener close");
}

std::optional<LoopbackSignInListener::Outcome> LoopbackSignInListener::storedOutcome() const {
    std::lock_guard lock(mutex_);
    return outcome_;
}

void LoopbackSignInListener::cancel() {
    finish(Failure::cancelled);
}

asio::awaitable<LoopbackSignInListener::Return> LoopbackSignInListener::wait(Duration timeout) {
    auto [promise, future] = OneShot<Outcome>::make();
    bool decided = false;
    {
        // Looking for the outcome and adding the promise happen under one lock. Otherwise finish()
        // could run between the two and leave this waiter to its timeout.
        std::lock_guard lock(mutex_);
        decided = outcome_.has_value();
        if (!decided) waiters_.push_back(promise);
    }
    if (!decided) {
        auto waiting = future.wait();
        const auto arrived = co_await withTimeout(*options_.clock, timeout, std::move(waiting));
        // If an outcome came in just as the time ran out, finish() does nothing and the stored
        // outcome read below is the one that counts.
        if (!arrived) finish(Failure::timedOut);
    }
    const Outcome outcome = storedOutcome().value_or(Failure::timedOut);
    if (const auto* failure = std::get_if<Failure>(&outcome)) throw AuthError::browserSignIn(*failure);
    co_return std::get<Return>(outcome);
}

} // namespace kadro
