/*
 * Builds the two texts of a parse error: a technical one, fixed at construction and handed to the
 * base class, and a user one, composed on each call so that it can follow the caller's language.
 */
#include "Morvane/Models/AAFParseError.h"

namespace morvane {

namespace {

std::string makeTechnicalDetail(AAFParseFailure errorCase, const std::string& payload) {
    using Case = AAFParseFailure;
    switch (errorCase) {
    case Case::missingStream:
        return "AafParseError: missing required stream '" + payload + "'";
    case Case::unsupported:
        return "AafParseError: unsupported \u2014 " + payload;
    case Case::notCFB:
        return "AafParseError: not a Compound File Binary container";
    case Case::truncated:
        return "AafParseError: unexpected end of file";
    case Case::badHeader:
        return "AafParseError: invalid CFB header";
    case Case::corruptDirectory:
        return "AafParseError: unexpected end of directory stream";
    case Case::outOfRange:
        return "AafParseError: value out of range \u2014 " + payload;
    }
    return "AafParseError";
}

} // namespace

// `payload` is copied, not moved, because the detail text is built from it in the same argument
// list, whose evaluation order is unspecified.
AAFParseError::AAFParseError(Case kind, std::string payload)
    : CodedError(kind, payload, makeTechnicalDetail(kind, payload)) {}

std::string AAFParseError::userMessage(const TextLookup& localize) const {
    const auto text = [&](std::string_view english) { return localize ? localize(english) : std::string(english); };
    // The payload of unsupported is itself a lookup key, so it must match the table's English text
    // exactly to be translated.
    if (kind() == Case::unsupported)
        return text(payload()) + " " + text("Try exporting a standard AAF from your editor instead.");
    return text("It may be corrupted or truncated. Try re-exporting it from your editor, then drop it in again.");
}

} // namespace morvane
