/*
 * Walks the chunks of a RIFF/WAVE file in file order and gathers scene, take and similar texts
 * from its bext and iXML chunks into one map. Other chunks are passed over by seeking, so audio
 * data is not loaded. Both parsers write into the same map, so where they share a key the later
 * chunk in the file wins. An unreadable or foreign file gives an empty map, and a damaged one
 * keeps what was gathered before the damage.
 */
#include "Morvane/Session/WAVMetadataReader.h"

#include "KadroShared/Core/Utils/ByteOrder.h"
#include "KadroShared/Core/Utils/UTF8.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

namespace morvane {

namespace {

// parseBext looks no further than byte 288, so the rest of a long chunk can be skipped unread.
constexpr std::size_t bextParsedBytes = 1024;
// Real iXML chunks hold a few kilobytes; a larger one is skipped rather than loaded.
constexpr std::uint64_t iXMLMaximumBytes = 1 << 20;

// The length of the line break starting at `i` (CR LF counts as one), 0 when none starts there.
std::size_t lineBreakAt(std::string_view s, std::size_t i) {
    // `i` must lie inside the text. The substr calls below may reach past its end, where they are
    // cut short and simply fail to match.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '\r') return i + 1 < s.size() && s[i + 1] == '\n' ? 2 : 1;
    if (c == '\n' || c == '\v' || c == '\f') return 1;
    if (s.substr(i, 2) == "\xC2\x85") return 2;                                 // U+0085
    if (s.substr(i, 3) == "\xE2\x80\xA8" || s.substr(i, 3) == "\xE2\x80\xA9") return 3; // U+2028, U+2029
    return 0;
}

// The length of white space (a line break, an ASCII or common Unicode space), or of a NUL when
// `nul` counts, at `i`.
std::size_t blankAt(std::string_view s, std::size_t i, bool nul) {
    if (const auto n = lineBreakAt(s, i)) return n;
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == ' ' || c == '\t' || (nul && c == '\0')) return 1;
    if (s.substr(i, 2) == "\xC2\xA0") return 2;
    if (s.substr(i, 3) == "\xE3\x80\x80") return 3;
    if (s.substr(i, 2) == "\xE2\x80" && i + 2 < s.size()) {
        const auto d = static_cast<unsigned char>(s[i + 2]);
        // In valid UTF-8 the third byte is at least 0x80, which gives the range its lower bound;
        // the callers check validity before trimming.
        if (d <= 0x8A || d == 0xAF) return 3;                                   // U+2000-200A, U+202F
    }
    if (s.substr(i, 3) == "\xE2\x81\x9F") return 3;                             // U+205F
    return 0;
}

// Trims white space and line breaks (and NUL characters when `nul`) at both ends.
std::string_view trimBlank(std::string_view s, bool nul = true) {
    std::size_t start = 0;
    while (start < s.size()) {
        const auto n = blankAt(s, start, nul);
        if (!n) break;
        start += n;
    }
    std::size_t end = s.size();
    while (end > start) {
        // Step back over the longest blank sequence that ends at `end`.
        std::size_t found = 0;
        // A blank counts only if its length is exactly the distance to `end`. For a final U+3000,
        // lengths 1 and 2 land on continuation bytes and give 0, and length 3 matches. The bound
        // on end - start keeps the search out of the part already trimmed.
        for (std::size_t len = 1; len <= 3 && len <= end - start && !found; ++len)
            if (blankAt(s, end - len, nul) == len) found = len;
        if (!found) break;
        end -= found;
    }
    return s.substr(start, end - start);
}

std::string_view trimSpacesTabs(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The lines are views into `text`, which must outlive them. "a\r\n\r\nb" gives "a" and "b", while
// a line holding only spaces is kept.
std::vector<std::string_view> nonEmptyLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
        if (const auto n = lineBreakAt(text, i)) {
            if (i > start) lines.push_back(text.substr(start, i - start));
            i += n;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

void parseDescriptionLine(std::string_view line, WAVMetadataReader::Metadata& into) {
    line = trimSpacesTabs(line);
    auto restAfter = [&](std::string_view prefix) -> std::optional<std::string_view> {
        if (line.substr(0, prefix.size()) != prefix) return std::nullopt;
        return line.substr(prefix.size());
    };
    // The z forms store their value even when it is empty; the s forms leave an earlier value
    // alone in that case. Otherwise a later line replaces an earlier one: "zSCENE=12A" then
    // "sSCENE=12B" leaves "12B".
    if (auto rest = restAfter("zSCENE=")) into["SCENE"] = std::string(*rest);
    else if (auto rest = restAfter("zTAKE=")) into["TAKE"] = std::string(*rest);
    else if (auto rest = restAfter("sSCENE=")) {
        if (!rest->empty()) into["SCENE"] = std::string(*rest);
    } else if (auto rest = restAfter("sTAKE=")) {
        if (!rest->empty()) into["TAKE"] = std::string(*rest);
    }
}

void parseBext(std::string_view body, WAVMetadataReader::Metadata& into) {
    if (body.size() >= 256) {
        const auto raw = body.substr(0, 256);
        // The whole fixed-width field must be valid UTF-8, including whatever follows the text;
        // otherwise the field is left out. Trimming then removes the NUL padding at its end.
        if (kadro::UTF8::isValid(raw)) {
            const auto description = trimBlank(raw);
            if (!description.empty()) {
                for (const auto line : nonEmptyLines(description)) parseDescriptionLine(line, into);
                into["bext_description"] = std::string(description);
            }
        }
    }
    // Checked separately from the description, so a body of 256 to 287 bytes still yields its
    // description.
    if (body.size() >= 288) {
        const auto raw = body.substr(256, 32);
        if (kadro::UTF8::isValid(raw)) {
            const auto originator = trimBlank(raw);
            if (!originator.empty()) into["originator"] = std::string(originator);
        }
    }
}

// The trimmed content between "<name>" and the next "</name>"; nothing without both tags.
std::optional<std::string> xmlTag(std::string_view xml, const std::string& name) {
    // A plain text search: the tag must match in case and carry no attributes, and the first
    // occurrence is used at whatever depth it stands.
    const std::string open = "<" + name + ">", close = "</" + name + ">";
    const auto begin = xml.find(open);
    if (begin == std::string_view::npos) return std::nullopt;
    const auto contentStart = begin + open.size();
    const auto end = xml.find(close, contentStart);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(trimBlank(xml.substr(contentStart, end - contentStart), false));
}

void parseIXML(std::string_view body, WAVMetadataReader::Metadata& into) {
    if (!kadro::UTF8::isValid(body)) return;
    // An element that is present but empty stores an empty text, replacing a value set by an
    // earlier chunk.
    for (const char* name : {"SCENE", "TAKE", "TAPE"})
        if (auto value = xmlTag(body, name)) into[name] = *value;
}

// Reads exactly `count` bytes; false on a short read.
bool readExactly(std::ifstream& in, std::string& into, std::uint64_t count) {
    into.assign(static_cast<std::size_t>(count), '\0');
    in.read(into.data(), static_cast<std::streamsize>(count));
    return in && static_cast<std::uint64_t>(in.gcount()) == count;
}

// Seeking beyond the end of the file may succeed; the next header read then fails and ends the
// walk.
bool skip(std::ifstream& in, std::uint64_t count) {
    if (count == 0) return true;
    in.seekg(static_cast<std::streamoff>(count), std::ios::cur);
    return static_cast<bool>(in);
}

} // namespace

WAVMetadataReader::Metadata WAVMetadataReader::read(const std::filesystem::path& url) {
    Metadata result;
    std::error_code error;
    const auto fileSize = std::filesystem::file_size(url, error);
    if (error) return result;
    std::ifstream in(url, std::ios::binary);
    if (!in) return result;
    char head[12];
    in.read(head, 12);
    if (!in || in.gcount() != 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return result;
    std::string body;
    while (true) {
        unsigned char header[8];
        in.read(reinterpret_cast<char*>(header), 8);
        if (!in || in.gcount() != 8) break;
        const std::string_view id(reinterpret_cast<const char*>(header), 4);
        // Widened to 64 bits so that adding the pad byte cannot wrap at the largest 32-bit size.
        const std::uint64_t size = kadro::loadU32LE(header + 4);
        // RIFF chunks start at even offsets: an odd size is followed by one byte that it does not
        // count.
        const std::uint64_t pad = size % 2;
        const auto position = static_cast<std::uint64_t>(in.tellg());
        const std::uint64_t remaining = fileSize > position ? fileSize - position : 0;
        if (id == "bext") {
            const auto wanted = std::min<std::uint64_t>(size, bextParsedBytes);
            // A body the file cannot hold is cut short: read nothing beyond the file.
            if (wanted > remaining || !readExactly(in, body, wanted)) break;
            parseBext(body, result);
            // For a size of 1503, 1024 bytes are read and 479 + 1 are skipped, which lands on the
            // next header.
            if (!skip(in, size - wanted + pad)) break;
        } else if (id == "iXML" && size <= iXMLMaximumBytes) {
            if (size > remaining || !readExactly(in, body, size)) break;
            parseIXML(body, result);
            if (!skip(in, pad)) break;
        } else if (!skip(in, size + pad)) {
            break;
        }
    }
    return result;
}

} // namespace morvane
