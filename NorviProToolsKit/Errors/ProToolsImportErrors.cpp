/*
 * Reduces the raw text of a failed command to one sentence: known phrases are tried first, then
 * known error types, then the message itself, and last a fixed sentence. Type and message are
 * picked out by a small text scan rather than a JSON parser, so JSON with other words around it
 * can still be read. A separate entry point cuts the file name out of a duplicate-identifier
 * message. Nothing is kept between calls.
 */
#include "NorviProToolsKit/Errors/ProToolsImportErrors.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <utility>

namespace norvi::protools {

namespace {

// Counts line breaks as space, unlike isBlank, because JSON may break lines between a key, its
// colon and its value.
bool isJsonSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
// Leaves out line breaks, so trimming a value keeps real ones at its ends.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

std::size_t skipSpaces(std::string_view text, std::size_t at) {
    while (at < text.size() && isJsonSpace(text[at]))
        ++at;
    return at;
}

// The string content after `"key"` at `at`, when `: "..."` follows; none otherwise.
std::optional<std::string_view> valueAfterKey(std::string_view text, std::size_t at) {
    at = skipSpaces(text, at);
    if (at >= text.size() || text[at] != ':') return std::nullopt;
    at = skipSpaces(text, at + 1);
    // A key followed by a number, null or an object gives none, which lets field go on to the next
    // occurrence.
    if (at >= text.size() || text[at] != '"') return std::nullopt;
    const std::size_t start = ++at;
    while (at < text.size()) {
        const char c = text[at];
        // The view points into the searched text and still holds its escapes; the caller undoes
        // them.
        if (c == '"') return text.substr(start, at - start);
        // A backslash takes the next character with it, so the inner quotes of "a \"b\" c" do not
        // end the value. At the end of the text or before a real line break it makes the whole
        // value none.
        if (c == '\\') {
            if (at + 1 >= text.size() || text[at + 1] == '\n' || text[at + 1] == '\r') return std::nullopt;
            at += 2;
        } else {
            ++at;
        }
    }
    // The text ended before a closing quote: a cut-off value counts as none rather than being
    // returned in part.
    return std::nullopt;
}

std::string replacedAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t start = 0;
    for (auto at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text.substr(start, at - start)).append(to);
        // Continues behind the match, so inserted text is not searched again. The searched string
        // must not be empty, or this would never advance.
        start = at + from.size();
    }
    return out.append(text.substr(start));
}

std::string trimmedBlanks(std::string text) {
    const auto begin = std::find_if_not(text.begin(), text.end(), isBlank);
    // The backward search stops at begin, so a text of blanks alone gives an empty range and not a
    // crossed one.
    const auto end = std::find_if_not(text.rbegin(), std::make_reverse_iterator(begin), isBlank).base();
    return std::string(begin, end);
}

std::string lowered(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values, which a plain char can hold in UTF-8 text,
    // hence unsigned char. Each byte gives one byte, so an offset in the result also holds in the
    // original.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool isOneOf(std::string_view type, std::initializer_list<std::string_view> tokens) {
    return std::find(tokens.begin(), tokens.end(), type) != tokens.end();
}

constexpr std::string_view closeDialog = ". Close any open Pro Tools dialog/window, then try again.";

// The sentence of the first type rule that names `type`; none when no rule does.
std::optional<std::string> sentenceForType(std::string_view type, const std::string& message) {
    struct Rule {
        std::initializer_list<std::string_view> types;
        std::string_view sentence;
    };
    // PT_NoOpenedSession reuses the shared constant because isNoOpenSession compares the finished
    // sentence with it exactly; text written out here could drift apart from it.
    static const std::array<Rule, 12> rules{{
        {{"PT_HostIsBusy"},
         "Pro Tools is busy. Wait for the current operation to finish, or close any open dialog/window, then "
         "try again."},
        {{"PT_HostNotReady"},
         "Pro Tools is not ready to receive commands. Make sure no dialog/window is open and a session is "
         "loaded, "
         "then try again."},
        {{"PT_NoOpenedSession"}, ProToolsImportErrors::noOpenSessionMessage},
        {{"PT_ReadOnlySession"},
         "The Pro Tools session is read-only. Save it as a writable session, then try again."},
        {{"PT_RecordDrive"},
         "The session audio drive is not valid for import. Check the session storage location, then try "
         "again."},
        {{"PT_FileNotFound"},
         "One or more audio files could not be found. Check that the files still exist, then try again."},
        {{"PT_SampleRateMismatch"},
         "The audio sample rate does not match the session. Convert the files or change the session sample "
         "rate, "
         "then try again."},
        {{"PT_Forbidden", "PT_ForbiddenTrackType"},
         "Pro Tools does not allow importing onto this track type. Check the target track and routing, then "
         "try again."},
        {{"PT_NoTrackFound", "PT_NoTracksFound"},
         "The target track could not be found in the Pro Tools session. Refresh the session, then try "
         "again."},
        {{"PT_NoSelection", "PT_NoClipsFound"},
         "Nothing was available to import. Check your selection and tracks, then try again."},
        {{"PT_NoDspHardwareFound"},
         "No audio hardware was found by Pro Tools. Check your audio device, then try again."},
        {{"PT_UnsupportedCommand", "CEType_PT_DeprecatedParameter", "CEType_PT_DeprecatedParameterValue"},
         "This Pro Tools version does not support the import command Norvi used. Update Pro Tools (or "
         "Norvi), then "
         "try again."},
    }};
    // The first rule that lists the type wins; tokens match whole and with their case.
    for (const auto& rule : rules)
        if (isOneOf(type, rule.types)) return std::string(rule.sentence);
    if (type == "PT_ResponseLengthExceeded")
        return "Pro Tools returned more data than Norvi can handle. Import fewer tracks at a time, then try "
               "again.";
    // These types also quote the host's message: with "Bad path" the text starts "Pro Tools
    // rejected an import parameter (Bad path). Close any open". The full stop comes from
    // closeDialog.
    if (isOneOf(type,
                {"PT_InvalidParameter", "PT_ArgumentOutOfRange", "PT_InvalidTask", "PT_InvalidSelection"}))
        return "Pro Tools rejected an import parameter" + (message.empty() ? "" : " (" + message + ")") +
               std::string(closeDialog);
    return std::nullopt;
}

} // namespace

std::string ProToolsImportErrors::field(std::string_view errorText, std::string_view key) {
    const std::string quotedKey = "\"" + std::string(key) + "\"";
    // Passes over occurrences without a string value, such as the key's name standing as a value
    // itself. An empty string does count as a value and ends the search.
    for (auto at = errorText.find(quotedKey); at != std::string_view::npos;
         at = errorText.find(quotedKey, at + 1)) {
        if (auto value = valueAfterKey(errorText, at + quotedKey.size())) {
            // Only these two escapes are undone; others, such as \t, stay as written. The \n here
            // is a backslash and a letter, not a real line break.
            const std::string quoteUndone = replacedAll(*value, "\\\"", "\"");
            return trimmedBlanks(replacedAll(quoteUndone, "\\n", " "));
        }
    }
    // A missing key and an empty value look the same to the caller.
    return {};
}

std::string ProToolsImportErrors::humanize(std::string_view errorText) {
    const std::string type = field(errorText, "command_error_type");
    const std::string message = field(errorText, "command_error_message");
    const std::string lowMessage = lowered(message);
    const std::string raw = lowered(errorText);

    // Searched in the whole text, so it also works on errors without any JSON. The phrase checks
    // come before the type rules: a PT_HostIsBusy error whose text says "timed out" gets the
    // timeout sentence.
    if (contains(raw, "maximum number of audio tracks"))
        return "You've reached the maximum number of audio tracks for the current Pro Tools configuration. "
               "Free up "
               "tracks or open a session with available track slots, then try again.";
    // Looks in the message field alone and needs both phrases, so text elsewhere in the error does
    // not trigger it.
    if (contains(lowMessage, "memory location") && contains(lowMessage, "already used"))
        return "A Pro Tools memory location used by Norvi is already taken. Clear marker #999 in Pro Tools "
               "(or reopen "
               "the session), then try again.";
    if (contains(raw, "not connected"))
        return "Norvi lost the connection to Pro Tools. Make sure Pro Tools is running with a session open, "
               "then try "
               "again.";
    if (contains(raw, "timeout") || contains(raw, "timed out"))
        return "Pro Tools did not respond in time. It usually has a dialog or window open that blocks "
               "automation — "
               "close any open Pro Tools dialog/window and try again.";
    if (auto sentence = sentenceForType(type, message)) return *sentence;
    // An unlisted type still shows the host's own words.
    if (!message.empty())
        return "Pro Tools could not complete the import: " + message + std::string(closeDialog);
    // Empty input also ends here, so the result is never empty.
    return "Pro Tools could not complete the import. Make sure no Pro Tools dialog or window is open, then "
           "try again.";
}

std::optional<std::string> ProToolsImportErrors::duplicateUniqueIdentifierFile(std::string_view message) {
    const std::string low = lowered(message);
    const auto at = low.find(duplicateUniqueIdentifierSentence);
    if (at == std::string::npos) return std::nullopt;
    // The offset was found in the lowered copy but cuts the original, so the file name keeps its
    // case.
    std::string before(message.substr(0, at));
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    before.erase(before.begin(), std::find_if_not(before.begin(), before.end(), isSpace));
    before.erase(std::find_if_not(before.rbegin(), before.rend(), isSpace).base(), before.end());
    std::string last;
    std::string piece;
    // Keeps the last non-empty piece between colons and slashes: "Import: /Audio/kick.wav" passes
    // through "Import", " " and "Audio" and ends with "kick.wav".
    for (char c : before) {
        if (c == ':' || c == '/') {
            if (!piece.empty()) last = std::exchange(piece, {});
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) last = piece;
    // With no piece found, the trimmed text itself is returned. It is empty when the sentence
    // opens the message, so a caller can get an empty name as well as none.
    return last.empty() ? before : last;
}

} // namespace norvi::protools
