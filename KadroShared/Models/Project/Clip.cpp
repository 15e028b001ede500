/*
 * Codes and hashes a clip through one field table and reads its metadata. The table also guards
 * decoding: a file URL that fails the character check is reported as an error of that field.
 */
#include "KadroShared/Models/Project/Clip.h"

#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Project/Hashing.h"

#include <cctype>
#include <cstring>

namespace kadro {
namespace {

// An absolute URL: a scheme, ":" and only characters a URL may hold (percent escapes well formed).
bool isAbsoluteURL(std::string_view s) {
    std::size_t colon = s.find(':');
    // An empty text has no colon, so the test ends before `s[0]` is read.
    if (colon == 0 || colon == std::string_view::npos || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    for (std::size_t i = colon + 1; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c)) return false;
        // Both hex digits must lie inside the text: in "a:%4" the "%" is at 2, and 2 + 2 reaches
        // the size 4, so it fails.
        if (c == '%' && (i + 2 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i + 1])) ||
                         !std::isxdigit(static_cast<unsigned char>(s[i + 2]))))
            return false;
    }
    return true;
}

} // namespace

std::optional<std::string> Clip::metadataValue(std::string_view key) const {
    // The map's default comparison takes only its own key type, hence the copy into a string.
    auto it = metadata.find(std::string(key));
    if (it == metadata.end()) return std::nullopt;
    auto trimmed = UnicodeText::trimmed(it->second);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

template <class Fields> void fields(Fields& f, FieldsOf<Fields, Clip>& c) {
    f.required("id", c.id);
    f.required("name", c.name);
    f.optional("fileURL", c.fileURL);
    // Compiled only for visitors that decode, so the others need no `fail`.
    if constexpr (Fields::decoding)
        if (c.fileURL && !isAbsoluteURL(*c.fileURL)) f.fail("fileURL", "not an absolute URL: \"" + *c.fileURL + "\"");
    f.required("mediaType", c.mediaType);
    f.required("durationSamples", c.durationSamples);
    f.required("channelCount", c.channelCount);
    f.optional("sourceInSamples", c.sourceInSamples);
    f.optional("sourceOutSamples", c.sourceOutSamples);
    f.required("metadata", c.metadata);
    f.optional("subcategoryID", c.subcategoryID);
    f.optional("sourceAAFName", c.sourceAAFName);
    f.optional("originalTrackName", c.originalTrackName);
    f.optional("sourceMobID", c.sourceMobID);
    f.optional("sourceChannel", c.sourceChannel);
    f.optional("sourceMediaName", c.sourceMediaName);
}
KADRO_RECORD_FIELDS(Clip);

} // namespace kadro

// The hash follows the table; a member left out of it would still count in `==`, but not here.
KADRO_RECORD_HASH(kadro::Clip);
