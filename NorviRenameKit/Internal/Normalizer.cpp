/*
 * Reduces a file name to the plain ASCII bytes that the automaton searches. The audio extension
 * goes first, then tempo tags, which gives the cleaned text. That text is folded to ASCII if it
 * needs it, and each run of other characters becomes a single space. The cleaned text itself keeps
 * its accents and punctuation.
 */
#include "NorviRenameKit/Internal/Normalizer.h"

#include "NorviRenameKit/Internal/AsciiText.h"
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <string>
#include <unordered_set>

namespace norvi::rename {

namespace {

// Entries are lower-case without the full stop, so a lookup has to lower-case its text first.
const std::unordered_set<std::string>& audioExtensions() {
    static const std::unordered_set<std::string> table{"wav", "wave", "bwf", "aif",  "aiff", "aifc", "caf",
                                                       "mp3", "m4a",  "aac", "flac", "ogg",  "opus", "wma"};
    return table;
}

std::string lowercased(std::string_view text) {
    std::string out;
    // The root locale keeps the result independent of the user's settings; under Turkish rules
    // "AIFF" would get a dotless i and miss the table.
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

// The name without its audio extension; only the last full stop is looked at.
std::string_view withoutExtension(std::string_view name) {
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return name;
    // "Kick.WAV" becomes "Kick" and "a.wav.mp3" becomes "a.wav", while "Kick.v2" stays whole
    // because "v2" is not in the table.
    if (audioExtensions().contains(lowercased(name.substr(dot + 1)))) return name.substr(0, dot);
    return name;
}


bool hasNonAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 128) return true;
    return false;
}

// NFKD, keeping only the scalars below 128; everything else goes without a trace.
std::string foldedToAscii(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
    auto source = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    icu::UnicodeString decomposed = U_SUCCESS(status) ? nfkd->normalize(source, status) : source;
    // Without a usable normaliser the text is filtered undecomposed, so an accented letter is
    // dropped instead of leaving its base letter.
    if (U_FAILURE(status)) decomposed = source;
    std::string out;
    out.reserve(static_cast<std::size_t>(decomposed.length()));
    for (std::int32_t i = 0; i < decomposed.length(); ++i) {
        // Works on UTF-16 units: both halves of a surrogate pair are above 127, so such characters
        // vanish whole. "é" decomposes to "e" and a combining accent, and only the "e" stays.
        char16_t unit = decomposed.charAt(i);
        if (unit < 128) out.push_back(static_cast<char>(unit));
    }
    return out;
}

} // namespace

Normalizer::Result Normalizer::normalizeBytes(std::string_view name) {
    Result result;
    result.cleaned = stripBPM(withoutExtension(name));

    std::string folded;
    std::string_view working = result.cleaned;
    // Pure ASCII text skips ICU. Otherwise the view moves to folded, which is declared outside
    // this block so that it outlives it.
    if (hasNonAscii(working)) {
        folded = foldedToAscii(working);
        working = folded;
    }

    result.normalized.reserve(working.size());
    bool previousWasSeparator = false;
    for (unsigned char c : working) {
        if (ascii::isAlnum(c)) {
            result.normalized.push_back(c);
            previousWasSeparator = false;
        } else {
            // Runs collapse but the ends are not trimmed: "__Kick--01_" becomes " Kick 01 ".
            if (!previousWasSeparator) result.normalized.push_back(' ');
            previousWasSeparator = true;
        }
    }
    return result;
}

// Removes "NNbpm" and "NNNbpm" (lower-case letters) wherever they stand. Digits and the letters are
// ASCII, so walking bytes gives the same text as walking scalars.
std::string Normalizer::stripBPM(std::string_view text) {
    // The shortest tag, such as "90bpm", has five bytes.
    if (text.size() < 5 || text.find("bpm") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t run = 0;
        while (i + run < text.size() && ascii::isDigit(static_cast<unsigned char>(text[i + run]))) ++run;
        // A run of another length copies one digit and is measured again from the next: "1120bpm"
        // gives "1", while "8bpm" inside a longer name stays.
        if ((run == 2 || run == 3) && text.substr(i + run, 3) == "bpm") {
            i += run + 3;
            continue;
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

} // namespace norvi::rename
