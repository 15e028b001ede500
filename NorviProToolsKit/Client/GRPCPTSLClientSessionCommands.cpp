// The session operations of the scripting client.
#include "NorviProToolsKit/Client/GRPCPTSLClient.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "NorviProToolsKit/Client/PTSLReplyBody.h"
#include "NorviProToolsKit/Envelope/PTSLLog.h"
#include "NorviProToolsKit/Envelope/PTSLVocabulary.h"
#include "NorviProToolsKit/Messaging/Session/BodyCloseSession.h"
#include "NorviProToolsKit/Messaging/Session/BodyCreateSession.h"
#include "NorviProToolsKit/Messaging/Session/BodyExportSessionInfoAsText.h"
#include "NorviProToolsKit/Messaging/Session/BodyGetFileLocation.h"
#include "NorviProToolsKit/Messaging/Session/BodyOpenSession.h"
#include "NorviProToolsKit/Models/PTSLReplyValues.h"

#include "KadroShared/Core/Utils/UnicodeText.h"

#include <fmt/format.h>

#include <charconv>

namespace norvi::protools {

namespace values = PTSLReplyValues;

namespace {

// The ASCII digits of `text`, in order; none when the text holds another numeric character, which
// no decimal reading accepts.
std::optional<std::string> asciiDigitsOf(std::string_view text) {
    // Stays empty when the text has no digits, which differs from the nullopt given for a foreign
    // numeral. Digits that stand apart are joined, so "a1b6" gives "16".
    std::string digits;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            if (lead >= '0' && lead <= '9') digits += static_cast<char>(lead);
            ++i;
            continue;
        }
        // The lead byte gives the length of the UTF-8 sequence. A stray continuation byte, 0x80 to
        // 0xBF, gets length 1 and is skipped without a numeric test.
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // Keeps the payload bits of the lead byte; each following byte adds six more. For 0xD9
        // 0xA3, 0x19 shifted by six is 0x640, and with 0x23 it makes U+0663, an Arabic-Indic
        // digit, so the whole text is refused.
        char32_t scalar = length == 4 ? (lead & 0x07) : length == 3 ? (lead & 0x0F) : (lead & 0x1F);
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            scalar = (scalar << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (length > 1 && kadro::UnicodeText::isNumeric(scalar)) return std::nullopt;
        // May step past the end when the last sequence is cut short. The loop condition allows for
        // that, and the inner loop has already stopped at the end of the text.
        i += length;
    }
    return digits;
}

// The number held by a token's numeric characters; `fallback` when there is none or it does not read.
std::int64_t tokenNumber(std::string_view text, std::int64_t fallback) {
    // A foreign numeral and a text without digits both lead to the fallback.
    const auto digits = asciiDigitsOf(text);
    if (!digits || digits->empty()) return fallback;
    std::int64_t out = 0;
    // Leading zeros are accepted. A number beyond 64 bits, such as twenty nines, is reported as
    // out of range and gives the fallback, not a truncated value.
    const auto [end, error] = std::from_chars(digits->data(), digits->data() + digits->size(), out);
    if (error != std::errc() || end != digits->data() + digits->size()) return fallback;
    return out;
}

} // namespace

// Reads just the last piece, so digits earlier in the token do not mix in: "V2_48000" gives 48000,
// not 248000. An empty token, or one of underscores alone, gives 44100.
std::int64_t GRPCPTSLClient::parseSampleRate(std::string_view token) {
    // The last non-empty piece between underscores, or the whole token when there is none.
    std::string_view last;
    // The `<=` lets `at` equal the size, where find returns npos and the piece is empty. A
    // trailing underscore is thus passed over: "SR_48000_" still gives 48000. Since `at` moves to
    // end + 1, the loop always ends.
    for (std::size_t at = 0; at <= token.size();) {
        const auto end = std::min(token.find('_', at), token.size());
        if (end > at) last = token.substr(at, end - at);
        at = end + 1;
    }
    return tokenNumber(last.empty() ? token : last, 44100);
}

// Unlike the sample rate, this takes the digits of the whole token, so "x_16" gives 16 but
// "x_16_2" would give 162. A token without digits gives 24.
std::int64_t GRPCPTSLClient::parseBitDepth(std::string_view token) {
    return tokenNumber(token, 24);
}

// For commands whose reply is not needed. makeBody is called when this coroutine first runs, so
// callers can let it read client state such as hostVersion_ at that point. The function is taken
// by value and lives in the frame.
asio::awaitable<void> GRPCPTSLClient::send(PTSLCommand command, std::function<PTSLBody()> makeBody) {
    auto work = performOnMain(command, makeBody(), Tolerance(), true);
    co_await std::move(work);
}

// Sends nothing to the host and changes no state here. It completes once an empty piece of work
// has passed through onMain.
asio::awaitable<void> GRPCPTSLClient::close() {
    auto self = shared_from_this();
    auto nothing = []() -> asio::awaitable<void> { co_return; };
    auto work = nothing();
    co_await onMain(std::move(work));
}

// The path is moved into the closure, since the body can be built only once the host version is
// read inside send.
asio::awaitable<void> GRPCPTSLClient::openSession(std::string at) {
    auto self = shared_from_this();
    auto work = self->send(PTSLCommand::openSession, [self, at = std::move(at)] {
        return PTSLBody(BodyOpenSession{at, self->hostVersion_});
    });
    co_await onMain(std::move(work));
}

asio::awaitable<void> GRPCPTSLClient::closeSession(bool saveOnClose) {
    auto self = shared_from_this();
    auto work = self->send(PTSLCommand::closeSession,
                           [saveOnClose] { return PTSLBody(BodyCloseSession{saveOnClose}); });
    co_await onMain(std::move(work));
}

asio::awaitable<void> GRPCPTSLClient::createSession(std::string name, std::string location,
                                                    PTSLSampleRate sampleRate, PTSLBitDepth bitDepth,
                                                    std::optional<PTSLSessionTemplate> fromTemplate) {
    // Nothing here depends on the host version, so the body is complete before the work is handed
    // over. Without a template the flag is false and both template names are empty; the flag and
    // the names have to agree.
    BodyCreateSession body{std::move(name),
                           std::move(location),
                           PTSLSessionFileType::wave,
                           sampleRate,
                           bitDepth,
                           PTSLIOSettings::last,
                           true,
                           false,
                           fromTemplate.has_value(),
                           fromTemplate ? fromTemplate->group : std::string(),
                           fromTemplate ? fromTemplate->name : std::string()};
    auto self = shared_from_this();
    auto work = self->send(PTSLCommand::createSession, [body = std::move(body)] { return PTSLBody(body); });
    co_await onMain(std::move(work));
}

// Throws when no session is open; it does not return an empty name.
asio::awaitable<std::string> GRPCPTSLClient::sessionName() {
    auto self = shared_from_this();
    auto work = self->stringField(PTSLCommand::getSessionName, "session_name");
    co_return co_await onMain(std::move(work));
}

asio::awaitable<SessionInfo> GRPCPTSLClient::sessionInfo() {
    auto self = shared_from_this();
    auto work = self->sessionInfoOnMain();
    co_return co_await onMain(std::move(work));
}

asio::awaitable<std::vector<std::filesystem::path>> GRPCPTSLClient::sessionFileLocations() {
    auto self = shared_from_this();
    auto work = self->sessionFileLocationsOnMain();
    co_return co_await onMain(std::move(work));
}

asio::awaitable<std::string> GRPCPTSLClient::exportSessionInfoAsText() {
    auto self = shared_from_this();
    auto work = self->exportSessionInfoAsTextOnMain();
    co_return co_await onMain(std::move(work));
}

// Shared path for queries without a body. It does not go through onMain itself, so it is meant to
// be called from work that already runs there, like the other helpers below.
asio::awaitable<kadro::Json> GRPCPTSLClient::replyBody(PTSLCommand command) {
    auto work = performOnMain(command, PTSLBody(), Tolerance(), true);
    const auto response = co_await std::move(work);
    co_return PTSLReplyBody::parse(response.bodyJSON);
}

// `key` is taken by value because callers pass a literal and await on a later statement: a
// reference to the temporary string would dangle by then.
asio::awaitable<std::string> GRPCPTSLClient::stringField(PTSLCommand command, std::string key) {
    auto work = replyBody(command);
    const auto reply = co_await std::move(work);
    auto text = values::text(values::member(reply, key));
    // A missing key and a value that is not text are treated alike. An empty string is a valid
    // answer and is returned.
    if (!text) throw PTSLReplyBody::missingKey(command, key);
    co_return std::move(*text);
}

// The path sits one level down, at session_path.path. A missing outer object and a missing inner
// text give the same error, which names the full key.
asio::awaitable<std::string> GRPCPTSLClient::sessionPath() {
    auto work = replyBody(PTSLCommand::getSessionPath);
    const auto reply = co_await std::move(work);
    const auto* holder = values::member(reply, "session_path");
    auto path = holder ? values::text(values::member(*holder, "path")) : std::nullopt;
    if (!path) throw PTSLReplyBody::missingKey(PTSLCommand::getSessionPath, "session_path.path");
    co_return std::move(*path);
}

// Collects the answers of four commands sent one after another, so the result is not a snapshot of
// a single moment. The name comes first: when no session is open its error ends the call before
// the others are sent.
asio::awaitable<SessionInfo> GRPCPTSLClient::sessionInfoOnMain() {
    SessionInfo info;
    auto name = stringField(PTSLCommand::getSessionName, "session_name");
    info.name = co_await std::move(name);
    // Any standard exception from the path query is dropped, and an empty path counts as none, so
    // info.path keeps its initial value in both cases. Errors from the other three queries reach
    // the caller.
    try {
        auto reading = sessionPath();
        auto path = co_await std::move(reading);
        if (!path.empty()) info.path = std::move(path);
    } catch (const std::exception&) {
        // A session without a readable path is still the open session.
    }
    // A rate's number is its rate in hertz; either enum's zero (no rate, no depth) may be left out.
    auto rate = replyBody(PTSLCommand::getSessionSampleRate);
    const auto rateReply = co_await std::move(rate);
    // The rate may come as text or as a number. When it is absent, the empty string makes
    // parseSampleRate return 44100.
    info.sampleRate =
        parseSampleRate(values::textOrNumber(values::member(rateReply, "sample_rate")).value_or(""));
    auto depth = replyBody(PTSLCommand::getSessionBitDepth);
    const auto depthReply = co_await std::move(depth);
    // The token is read with the numbering of the connected host. An absent or unreadable depth
    // ends as an empty string, for which parseBitDepth gives 24.
    info.bitDepth = parseBitDepth(PTSLEnumSpellings::read(PTSLEnum::bitDepth,
                                                          values::member(depthReply, "current_setting"),
                                                          PTSLVocabulary::enumNumbering(hostVersion_))
                                      .value_or(""));
    co_return info;
}

asio::awaitable<std::vector<std::filesystem::path>> GRPCPTSLClient::sessionFileLocationsOnMain() {
    auto work = performOnMain(PTSLCommand::getFileLocation, BodyGetFileLocation{}, Tolerance(), true);
    const auto response = co_await std::move(work);
    const auto reply = PTSLReplyBody::parse(response.bodyJSON);
    std::vector<std::filesystem::path> out;
    // Points into `reply`, so the reply has to outlive the loop. A reply without the list gives an
    // empty result, not an error.
    const auto* entries = values::objectList(reply, "file_locations");
    if (!entries) co_return out;
    // Entries without a usable path are skipped, so the result can be shorter than the host's list
    // and its positions need not match.
    for (const auto& entry : *entries)
        if (auto path = values::text(values::member(entry, "path")); path && !path->empty())
            out.emplace_back(*path);
    co_return out;
}

asio::awaitable<std::string> GRPCPTSLClient::exportSessionInfoAsTextOnMain() {
    auto work = performOnMain(PTSLCommand::exportSessionInfoAsText, BodyExportSessionInfoAsText(hostVersion_),
                              Tolerance(), true);
    const auto response = co_await std::move(work);
    const auto reply = PTSLReplyBody::parse(response.bodyJSON);
    auto text = values::text(values::member(reply, "session_info"));
    if (!text) {
        // The thrown error names just the command and the key, so the start of the body is logged
        // first to show what the host sent instead.
        PTSLLog::error(fmt::format("PTSL ExportSessionInfoAsText: no 'session_info' in body: {}",
                                   PTSLReplyBody::excerpt(response.bodyJSON, 500)));
        throw PTSLReplyBody::missingKey(PTSLCommand::exportSessionInfoAsText, "session_info");
    }
    co_return std::move(*text);
}

} // namespace norvi::protools
