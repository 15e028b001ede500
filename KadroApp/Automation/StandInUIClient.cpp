/*
 * Turns the interfaces' operations into JSON objects named by `op`, sends them as frames over a
 * local socket and reads typed values out of the replies. An operation goes to `call`, directly or
 * through `answeredOk` when a yes or no is enough; `call` moves to the strand, where
 * `callOnStrand` waits for its turn, dials if no socket is open, numbers the request and runs
 * `exchange`. The socket and the id counter belong to the strand, while the time-outs and the
 * cached system-wide element are guarded by a mutex because callers read them on their own
 * executors. Failures mostly come back as an empty value or false, so a caller cannot tell a lost
 * reply from a negative one.
 */
#include "KadroApp/Automation/StandInUIClient.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/WithTimeout.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"

#include <asio/experimental/as_tuple.hpp>
#include <asio/strand.hpp>
#include <asio/use_awaitable.hpp>

#include <chrono>
#include <system_error>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kadro {

using nlohmann::json;

namespace {

// What `read` makes of a reply, or `fallback` when the reply is not of the expected shape.
template <class T, class Read> T decoded(T fallback, Read read) {
    // Catches JSON errors alone, such as a missing key read with `at` or a value of the wrong
    // type; an exception of another kind passes through to the caller.
    try {
        return read();
    } catch (const json::exception&) {
        return fallback;
    }
}

// The key names the kind of the value, and the first one found in this order wins. No known key
// gives the empty value, but a known key with a bad payload throws: {"point": {"x": 10, "y": 20}}
// becomes a point, {"point": {"x": 10}} throws for lack of y. Call it inside `decoded`.
AXValue valueOf(const json& j) {
    if (!j.is_object()) return {};
    if (j.contains("text")) return j["text"].get<std::string>();
    if (j.contains("number")) return j["number"].get<double>();
    if (j.contains("bool")) return j["bool"].get<bool>();
    if (j.contains("element")) return j["element"].get<AXElementId>();
    if (j.contains("elements")) return j["elements"].get<std::vector<AXElementId>>();
    if (j.contains("point")) return AXPoint{j["point"].at("x"), j["point"].at("y")};
    if (j.contains("size")) return AXSize{j["size"].at("width"), j["size"].at("height")};
    return {};
}

// Texts, numbers and flags are the kinds that can be written; another kind goes out as an empty
// object, which `valueOf` would read back as the empty value.
json valueJSON(const AXValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return {{"text", *text}};
    if (const auto* number = std::get_if<double>(&value)) return {{"number", *number}};
    if (const auto* flag = std::get_if<bool>(&value)) return {{"bool", *flag}};
    return json::object();
}

// The process identifier decides whether there is an application at all; a missing bundle
// identifier merely becomes an empty string. A process identifier of the wrong type throws, so
// callers wrap this in `decoded`.
std::optional<RunningApplication> applicationOf(const json& j) {
    if (!j.contains("processIdentifier")) return std::nullopt;
    return RunningApplication{j.value("bundleIdentifier", ""), j.at("processIdentifier").get<std::int32_t>()};
}

// No reply, no `path` and a `path` that is not a string all give none.
std::optional<std::filesystem::path> pathOf(const std::optional<json>& reply) {
    if (!reply || !reply->contains("path")) return std::nullopt;
    return decoded<std::optional<std::filesystem::path>>(
        std::nullopt, [&] { return std::filesystem::path(reply->at("path").get<std::string>()); });
}

// Durations travel as fractional seconds: 50 ms is sent as 0.05.
double seconds(std::chrono::nanoseconds d) {
    return std::chrono::duration<double>(d).count();
}

} // namespace

// The caller gets a client even when the socket's path cannot be worked out. The empty path given
// to that client makes `dial` fail at once, so its calls find no reply instead of throwing here.
std::shared_ptr<StandInUIClient> StandInUIClient::standard(const std::string& logPrefix) {
    try {
        return std::make_shared<StandInUIClient>(UIAutomationSocket::path());
    } catch (const std::exception& error) {
        Log::general().error(logPrefix + "user-interface socket unavailable: " + error.what());
        return std::make_shared<StandInUIClient>(std::filesystem::path());
    }
}

StandInUIClient::StandInUIClient(std::filesystem::path socketPath, std::shared_ptr<Clock> clock,
                                 std::optional<Executor> pool)
    : socketPath_(std::move(socketPath)),
      clock_(clock ? std::move(clock) : std::shared_ptr<Clock>(ContinuousClock::shared())),
      strand_(asio::make_strand(pool ? std::move(*pool) : WorkerPool::shared())) {}

StandInUIClient::~StandInUIClient() = default;

asio::awaitable<std::optional<UIAutomationSocket::Local::socket>> StandInUIClient::dial(Executor executor) const {
    // The path and its closing zero must fit in `sun_path`, hence `>=`: with 108 bytes there, a
    // path of 107 fits and one of 108 does not. Asio's endpoint throws on a longer path, so the
    // test has to come before it is built.
    if (socketPath_.empty() || socketPath_.string().size() >= sizeof(sockaddr_un::sun_path))
        co_return std::nullopt;
    Local::socket socket(executor);
    auto connecting = socket.async_connect(Local::endpoint(socketPath_.string()),
                                           asio::experimental::as_tuple(asio::use_awaitable));
    const auto [error] = co_await std::move(connecting);
    if (error) co_return std::nullopt;
    // The peer's user is checked before the socket is handed out, so no request, and no typed key
    // in it, is written to another user's process. A failed query counts as a refusal.
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(socket.native_handle(), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 ||
        peer.uid != ::geteuid()) {
        Log::automation().error("StandInUIClient: refusing the user-interface socket of another user (uid " +
                                decimalText(peer.uid) + ")");
        co_return std::nullopt;
    }
    co_return std::move(socket);
}

// Expects `id` to be set in the request already, and the socket to stay in place until the
// coroutine ends, since it is held by reference. An absent result says nothing about how far the
// exchange got, which is why the caller drops the connection.
asio::awaitable<std::optional<json>> StandInUIClient::exchange(Local::socket& socket, json request) {
    // Invalid UTF-8 in a string, for example in a file path, is replaced by the replacement
    // character; by default `dump` would throw on it.
    auto writing =
        UIAutomationSocket::writeFrame(socket, request.dump(-1, ' ', false, json::error_handler_t::replace));
    const bool written = co_await std::move(writing);
    if (!written) co_return std::nullopt;
    auto reading = UIAutomationSocket::readFrame(socket);
    const auto reply = co_await std::move(reading);
    if (!reply) co_return std::nullopt;
    // Parsing without exceptions yields a discarded value for bad text. The object test must
    // precede `value`, which throws on other JSON types; a reply without an id compares as null
    // and is rejected.
    auto parsed = json::parse(*reply, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || parsed.value("id", json()) != request.at("id"))
        co_return std::nullopt;
    co_return parsed;
}

// The one way to the connection for the other methods. `callOnStrand` runs on `strand_` because it
// touches `socket_` and `nextId_` without a lock.
asio::awaitable<std::optional<json>> StandInUIClient::call(json request, std::chrono::nanoseconds timeout) {
    auto onStrand = isolated(strand_, callOnStrand(std::move(request), timeout));
    auto reply = co_await std::move(onStrand);
    // A call cut short by its caller's cancellation is an abort, not an application that did not answer.
    if (!reply && isCancelled(co_await asio::this_coro::cancellation_state))
        throw std::system_error(asio::error::operation_aborted);
    co_return reply;
}

asio::awaitable<std::optional<json>> StandInUIClient::callOnStrand(json request,
                                                                   std::chrono::nanoseconds timeout) {
    // The clock is read after the permit is obtained, so time spent queueing behind other calls is
    // not taken from this call's time-out. The permit is kept to the end of the coroutine,
    // covering both dial and exchange.
    auto waiting = turn_.acquire();
    const auto permit = co_await std::move(waiting);
    // The dial counts against the time-out too.
    const auto started = clock_->now();
    if (!socket_) {
        auto dialling = withTimeout(*clock_, timeout, dial(strand_));
        auto dialled = co_await std::move(dialling);
        // The outer optional is empty when the time ran out, the inner one when the dial itself
        // failed. Either way `socket_` stays empty and the next call dials again.
        if (!dialled || !*dialled) co_return std::nullopt;
        socket_ = std::move(**dialled);
    }
    // Numbered while holding the turn, so ids rise in the order in which requests are sent. The
    // number is not reused after a failure.
    request["id"] = nextId_++;
    // With a time-out of 2 s and a dial of 0.5 s, 1.5 s remain for the exchange. The lower bound
    // of zero covers a dial that used up slightly more than the whole time.
    const auto left = std::max(Duration::zero(), timeout - (clock_->now() - started));
    auto exchanging = withTimeout(*clock_, left, exchange(*socket_, std::move(request)));
    const auto reply = co_await std::move(exchanging);
    if (!reply || !*reply) {
        socket_.reset(); // a late reply must never answer a later request
        co_return std::nullopt;
    }
    // An error reply was complete and carried the right id, so the connection is in step and is
    // kept for the next call.
    if ((*reply)->contains("error")) co_return std::nullopt;
    co_return **reply;
}

// Looks for the element's own time-out, then the default stored under 0, then the built-in 2 s.
// The result is read once as a call begins, so a later change does not affect a call under way.
std::chrono::nanoseconds StandInUIClient::timeoutFor(AXElementId element) const {
    std::lock_guard lock(timeoutsMutex_);
    if (auto own = timeouts_.find(element); own != timeouts_.end()) return own->second;
    if (auto all = timeouts_.find(0); all != timeouts_.end()) return all->second;
    return defaultTimeout;
}

// True needs a reply whose `ok` is true; a missing reply, a missing `ok` or one of another type
// gives false. Callers that name no element pass 0 and so use the system-wide time-out, unlike
// those that use `call` without a time-out and get 2 s.
asio::awaitable<bool> StandInUIClient::answeredOk(json request, AXElementId element) {
    auto calling = call(std::move(request), timeoutFor(element));
    const auto reply = co_await std::move(calling);
    co_return reply && decoded(false, [&] { return reply->value("ok", false); });
}

// ---- Accessibility

asio::awaitable<std::optional<AXElementId>>
StandInUIClient::applicationElement(std::int32_t processIdentifier) {
    // There is no element yet that could have its own time-out, so the system-wide one applies.
    auto calling = call({{"op", "applicationElement"}, {"pid", processIdentifier}}, timeoutFor(0));
    const auto reply = co_await std::move(calling);
    if (!reply || !reply->contains("element")) co_return std::nullopt;
    co_return decoded<std::optional<AXElementId>>(std::nullopt,
                                                  [&] { return reply->at("element").get<AXElementId>(); });
}

asio::awaitable<AXElementId> StandInUIClient::systemWideElement() {
    std::optional<AXElementId> known;
    {
        // The lock is confined to this block: a mutex must be unlocked by the thread that locked
        // it, and a coroutine may resume on another thread after `co_await`.
        std::lock_guard lock(timeoutsMutex_);
        known = systemWide_;
    }
    if (known) co_return *known;
    auto calling = call({{"op", "systemWideElement"}});
    const auto reply = co_await std::move(calling);
    const AXElementId element =
        reply ? decoded<AXElementId>(0, [&] { return reply->at("element").get<AXElementId>(); }) : 0;
    // Zero stands for failure and is not cached, so the next call asks again. A known element is
    // kept for the client's life.
    if (element) {
        std::lock_guard lock(timeoutsMutex_);
        systemWide_ = element;
    }
    co_return element;
}

asio::awaitable<AXValue> StandInUIClient::attribute(AXElementId element, std::string name) {
    auto calling = call({{"op", "attribute"}, {"element", element}, {"name", name}}, timeoutFor(element));
    const auto reply = co_await std::move(calling);
    // A reply without `value` is read as an empty object, which gives the same empty value as no
    // reply or a malformed one.
    co_return reply ? decoded<AXValue>({}, [&] { return valueOf(reply->value("value", json::object())); })
                    : AXValue();
}

asio::awaitable<bool> StandInUIClient::setAttribute(AXElementId element, std::string name, AXValue value) {
    auto asking = answeredOk(
        {{"op", "setAttribute"}, {"element", element}, {"name", name}, {"value", valueJSON(value)}}, element);
    co_return co_await std::move(asking);
}

asio::awaitable<bool> StandInUIClient::performAction(AXElementId element, std::string action) {
    auto asking = answeredOk({{"op", "performAction"}, {"element", element}, {"action", action}}, element);
    co_return co_await std::move(asking);
}

// The new time-out is stored before the request is sent, so it holds here even if the reply is
// lost. The request itself runs under the 2 s default. The system-wide element is recognised by
// its cached id, so `systemWideElement` must have succeeded first for its time-out to become the
// default.
asio::awaitable<void> StandInUIClient::setMessagingTimeout(AXElementId element,
                                                           std::chrono::nanoseconds timeout) {
    {
        std::lock_guard lock(timeoutsMutex_);
        // The system-wide element's time-out is every element's default (kept under 0 here).
        timeouts_[element == systemWide_ ? 0 : element] = timeout;
    }
    auto calling = call({{"op", "setMessagingTimeout"}, {"element", element}, {"seconds", seconds(timeout)}});
    co_await std::move(calling);
}

asio::awaitable<bool> StandInUIClient::isProcessTrusted(bool prompt) {
    auto calling = call({{"op", "isProcessTrusted"}, {"prompt", prompt}});
    const auto reply = co_await std::move(calling);
    // No reply, which includes a time-out and an error reply, counts as true; a reply that arrives
    // without a usable `trusted` flag counts as false.
    co_return reply ? decoded(false, [&] { return reply->value("trusted", false); }) : true;
}

// ---- Input

asio::awaitable<bool> StandInUIClient::hasEventSource() {
    auto asking = answeredOk({{"op", "hasEventSource"}});
    co_return co_await std::move(asking);
}

asio::awaitable<bool> StandInUIClient::postKey(KeyEvent event, std::optional<std::int32_t> processIdentifier) {
    // The characters are sent as a list of integers, one per code unit, so "a" goes out as [97]
    // and needs no text conversion. `pid` is left out, not sent as null, when no process is given.
    json request = {{"op", "postKey"},
                    {"keyCode", event.keyCode},
                    {"down", event.down},
                    {"flags", event.flags},
                    {"characters", std::vector<int>(event.characters.begin(), event.characters.end())}};
    if (processIdentifier) request["pid"] = *processIdentifier;
    auto asking = answeredOk(std::move(request));
    co_return co_await std::move(asking);
}

// The event type travels as the enumerator's number, so renumbering the enumeration changes what
// the other side receives.
asio::awaitable<bool> StandInUIClient::postMouse(MouseEvent event) {
    auto asking = answeredOk({{"op", "postMouse"},
                              {"type", static_cast<int>(event.type)},
                              {"x", event.point.x},
                              {"y", event.point.y},
                              {"button", event.button},
                              {"flags", event.flags}});
    co_return co_await std::move(asking);
}

// The reply is awaited but not looked at: a caller that awaits this has the answer, or the
// time-out, behind it before it posts its next event, and a failure goes unreported.
asio::awaitable<void> StandInUIClient::setLocalEventsFilterDuringSuppression(std::uint32_t filter) {
    auto calling = call({{"op", "setLocalEventsFilter"}, {"filter", filter}});
    co_await std::move(calling);
}

asio::awaitable<void> StandInUIClient::setLocalEventsSuppressionInterval(std::chrono::nanoseconds interval) {
    auto calling = call({{"op", "setSuppressionInterval"}, {"seconds", seconds(interval)}});
    co_await std::move(calling);
}

asio::awaitable<std::optional<KeyboardLayout>> StandInUIClient::currentKeyboardLayout() {
    auto calling = call({{"op", "keyboardLayout"}});
    const auto reply = co_await std::move(calling);
    if (!reply || !reply->contains("layout")) co_return std::nullopt;
    co_return decoded<std::optional<KeyboardLayout>>(std::nullopt,
                                                     [&] { return layoutOf(reply->at("layout")); });
}

// The position in each list is the key code and the entry is that key's code units: [[97], []]
// gives "a" for code 0 and an empty string for code 1. A short list leaves the remaining codes as
// they were built, and surplus entries are ignored. A missing pass or a malformed entry throws, so
// the caller drops the whole layout.
KeyboardLayout StandInUIClient::layoutOf(const json& keysByPass) {
    KeyboardLayout layout;
    for (const auto* pass : {"plain", "shifted"}) {
        const auto& keys = keysByPass.at(pass);
        // `pass` is a plain character pointer; the view makes this compare the text and not the
        // addresses.
        auto& into = std::string_view(pass) == "plain" ? layout.plain : layout.shifted;
        for (std::size_t code = 0; code < into.size() && code < keys.size(); ++code) {
            const auto units = keys[code].get<std::vector<int>>();
            into[code] = std::u16string(units.begin(), units.end());
        }
    }
    return layout;
}

// ---- Workspace

asio::awaitable<std::optional<RunningApplication>> StandInUIClient::frontmostApplication() {
    auto calling = call({{"op", "frontmostApplication"}});
    const auto reply = co_await std::move(calling);
    co_return reply ? decoded<std::optional<RunningApplication>>(std::nullopt,
                                                                 [&] { return applicationOf(*reply); })
                    : std::nullopt;
}

asio::awaitable<std::vector<RunningApplication>> StandInUIClient::runningApplications(std::string bundleIdentifier) {
    auto calling = call({{"op", "runningApplications"}, {"bundleIdentifier", bundleIdentifier}});
    const auto reply = co_await std::move(calling);
    if (!reply) co_return std::vector<RunningApplication>{};
    // An entry without a process identifier is skipped, so [{"processIdentifier": 7}, {}] gives
    // one application. An entry with a field of the wrong type throws, and the whole list then
    // comes back empty.
    co_return decoded<std::vector<RunningApplication>>({}, [&] {
        std::vector<RunningApplication> out;
        for (const auto& app : reply->value("applications", json::array()))
            if (auto running = applicationOf(app)) out.push_back(*running);
        return out;
    });
}

asio::awaitable<std::optional<std::filesystem::path>> StandInUIClient::applicationURL(std::string bundleIdentifier) {
    auto calling = call({{"op", "applicationURL"}, {"bundleIdentifier", bundleIdentifier}});
    const auto reply = co_await std::move(calling);
    co_return pathOf(reply);
}

asio::awaitable<std::optional<std::filesystem::path>> StandInUIClient::bundleURL(std::int32_t processIdentifier) {
    auto calling = call({{"op", "bundleURL"}, {"pid", processIdentifier}});
    const auto reply = co_await std::move(calling);
    co_return pathOf(reply);
}

asio::awaitable<bool> StandInUIClient::activate(std::int32_t processIdentifier, bool ignoringOtherApps) {
    auto asking =
        answeredOk({{"op", "activate"}, {"pid", processIdentifier}, {"ignoringOtherApps", ignoringOtherApps}});
    co_return co_await std::move(asking);
}

asio::awaitable<std::optional<BundleInfo>> StandInUIClient::bundleInfo(std::filesystem::path url) {
    auto calling = call({{"op", "bundleInfo"}, {"path", url.string()}});
    const auto reply = co_await std::move(calling);
    if (!reply || !reply->contains("info")) co_return std::nullopt;
    // The fields are optional one by one, and an absent one keeps its default. One field of the
    // wrong type discards the whole result, so a caller does not get a half-read bundle.
    co_return decoded<std::optional<BundleInfo>>(std::nullopt, [&] {
        const json& info = reply->at("info");
        BundleInfo out;
        if (info.contains("bundleIdentifier"))
            out.bundleIdentifier = info.at("bundleIdentifier").get<std::string>();
        out.localizations = info.value("localizations", std::vector<std::string>{});
        if (info.contains("developmentRegion"))
            out.developmentRegion = info.at("developmentRegion").get<std::string>();
        return out;
    });
}

asio::awaitable<std::vector<std::string>> StandInUIClient::preferredLanguages(std::string domain) {
    auto calling = call({{"op", "preferredLanguages"}, {"domain", domain}});
    const auto reply = co_await std::move(calling);
    if (!reply) co_return std::vector<std::string>{};
    // A list with an entry that is not a string is dropped as a whole, giving the same empty
    // result as no reply.
    co_return decoded<std::vector<std::string>>(
        {}, [&] { return reply->value("languages", std::vector<std::string>{}); });
}

} // namespace kadro
