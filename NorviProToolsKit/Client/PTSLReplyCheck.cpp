/*
 * Decides whether a raw reply is a failure and turns the failures into PTSLExtensionError.
 * checkFailure weighs the header status and the error text, decodedBody reads the body, and
 * wireFailure converts exceptions from calls that produced no usable reply. An empty body passes
 * decodedBody as an empty object, so only checkFailure can tell a failed command from one with
 * nothing to say.
 */
#include "NorviProToolsKit/Client/PTSLReplyCheck.h"

#include "NorviProToolsKit/Envelope/PTSLFieldNames.h"
#include "NorviProToolsKit/Models/PTSLImportStatus.h"

#include "NorviProToolsKit/Client/PTSLReplyBody.h"
#include "NorviProToolsKit/Client/PTSLText.h"

#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <string>
#include <vector>

namespace norvi::protools {

namespace {

// What an error text says: whether it holds an entry that is no warning, and the entries' messages.
// A text that is no object with an "errors" list of objects says nothing.
struct ErrorList {
    bool holdsError = false;
    std::vector<std::string> messages;
};

// Works all or nothing: a single entry that is not an object discards the whole list. Such a text
// then fails the reply only through the header status or warningsFail.
ErrorList readErrorList(std::string_view text) {
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return {};
    parsed = PTSLFieldNames::normalized(std::move(parsed));
    const auto errors = parsed.find("errors");
    if (errors == parsed.end() || !errors->is_array()) return {};
    for (const auto& entry : *errors)
        if (!entry.is_object()) return {};
    ErrorList out;
    for (const auto& entry : *errors) {
        const auto warning = entry.find("is_warning");
        // Only an explicit boolean true marks a warning. A missing flag, or the text "true",
        // counts as an error.
        if (warning == entry.end() || !warning->is_boolean() || !warning->get<bool>()) out.holdsError = true;
        const auto message = entry.find("command_error_message");
        // An entry without a message has already been counted above, so it can fail the reply
        // while adding nothing to the detail.
        if (message == entry.end() || !message->is_string()) continue;
        const auto trimmed = kadro::UnicodeText::trimmed(message->get_ref<const std::string&>());
        if (!trimmed.empty()) out.messages.emplace_back(trimmed);
    }
    return out;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts)
        out += (out.empty() ? "" : "; ") + part;
    return out;
}

} // namespace

void PTSLReplyCheck::checkFailure(const ptsl::Response& reply, const char* name, bool warningsFail) {
    // A reply without a header gets status 0, which is not a failure by itself; its error text is
    // still examined.
    const auto status = reply.has_header() ? static_cast<std::int32_t>(reply.header().status()) : 0;
    const bool headerFailed = status == 4 || status == 7;
    const std::string errorText(kadro::UnicodeText::trimmed(reply.response_error_json()));
    const auto list = errorText.empty() ? ErrorList{} : readErrorList(errorText);
    // With one entry marked as a warning and status 3, the reply passes when warningsFail is false
    // and throws that entry's message when it is true.
    if (!headerFailed && !list.holdsError && (errorText.empty() || !warningsFail)) return;
    // The status name is reached only with an empty error text, and then only status 4 or 7 can
    // have got past the return above.
    const auto detail = !list.messages.empty() ? joined(list.messages)
                        : !errorText.empty()   ? errorText
                                               : PTSLImportStatus{status, 0}.statusName();
    kadro::Log::ptsl().error(std::string("[PTSL+] ") + name + " failed: " + detail);
    throw PTSLExtensionError::commandFailed(name, detail);
}

nlohmann::json PTSLReplyCheck::decodedBody(const ptsl::Response& reply, const char* name) {
    const auto& body = reply.response_body_json();
    // A body of nothing but whitespace also counts as empty.
    if (kadro::UnicodeText::trimmed(body).empty()) return nlohmann::json::object();
    auto parsed = nlohmann::json::parse(body, nullptr, false);
    // An array is refused here, although PTSLReplyBody::parse accepts one.
    if (parsed.is_discarded() || !parsed.is_object())
        throw PTSLExtensionError::malformedResponse(name, PTSLReplyBody::excerpt(body, 500));
    return PTSLFieldNames::normalized(std::move(parsed));
}

// Rethrows the stored exception to recover its type, so `failure` must not be null. The
// PTSLExtensionError handler comes first, so such an error keeps its kind instead of being
// rewrapped from its text.
PTSLExtensionError PTSLReplyCheck::wireFailure(std::exception_ptr failure, const char* name) {
    try {
        std::rethrow_exception(failure);
    } catch (const PTSLExtensionError& error) {
        return error;
    } catch (const std::exception& error) {
        const std::string text = error.what();
        // The wire reports a passed time limit only through its text, so "Deadline Exceeded"
        // becomes timedOut.
        if (containsIgnoringCase(text, "deadline")) return PTSLExtensionError::timedOut(name);
        return PTSLExtensionError::commandFailed(name, text);
    } catch (...) {
        return PTSLExtensionError::commandFailed(name, "the call failed for an unknown reason");
    }
}

} // namespace norvi::protools
