/*
 * Cuts a trailing locale code off a name so that names can be compared by what they hold. The
 * audio extension comes off first, since the locale pattern is anchored at the end of the text;
 * the two letters it finds must then be in the language table before anything is removed.
 */
#include "KadroApp/Classification/LocaleSuffix.h"

#include "KadroShared/Core/Utils/RegularExpression.h"

#include <algorithm>
#include <array>

namespace kadro {
namespace {

// ISO 639-1, without "vo".
constexpr std::array<std::string_view, 183> kLanguages{
    "aa", "ab", "ae", "af", "ak", "am", "an", "ar", "as", "av", "ay", "az", "ba", "be", "bg", "bh", "bi", "bm", "bn",
    "bo", "br", "bs", "ca", "ce", "ch", "co", "cr", "cs", "cu", "cv", "cy", "da", "de", "dv", "dz", "ee", "el", "en",
    "eo", "es", "et", "eu", "fa", "ff", "fi", "fj", "fo", "fr", "fy", "ga", "gd", "gl", "gn", "gu", "gv", "ha", "he",
    "hi", "ho", "hr", "ht", "hu", "hy", "hz", "ia", "id", "ie", "ig", "ii", "ik", "io", "is", "it", "iu", "ja", "jv",
    "ka", "kg", "ki", "kj", "kk", "kl", "km", "kn", "ko", "kr", "ks", "ku", "kv", "kw", "ky", "la", "lb", "lg", "li",
    "ln", "lo", "lt", "lu", "lv", "mg", "mh", "mi", "mk", "ml", "mn", "mr", "ms", "mt", "my", "na", "nb", "nd", "ne",
    "ng", "nl", "nn", "no", "nr", "nv", "ny", "oc", "oj", "om", "or", "os", "pa", "pi", "pl", "ps", "pt", "qu", "rm",
    "rn", "ro", "ru", "rw", "sa", "sc", "sd", "se", "sg", "si", "sk", "sl", "sm", "sn", "so", "sq", "sr", "ss", "st",
    "su", "sv", "sw", "ta", "te", "tg", "th", "ti", "tk", "tl", "tn", "to", "tr", "ts", "tt", "tw", "ty", "ug", "uk",
    "ur", "uz", "ve", "vi", "wa", "wo", "xh", "yi", "yo", "za", "zh", "zu"};

// The result is a view into the caller's text, so it must not outlive that text. Only the last
// extension goes: "a.wav.mp3" gives "a.wav".
std::string_view withoutAudioExtension(std::string_view name) {
    static const RegularExpression extension(R"(\.(wav|wave|bwf|aif|aiff|aifc|caf|mp3|m4a|aac|flac|ogg|opus|wma|mxf)$)",
                                             RegularExpression::caseInsensitive);
    auto m = extension.firstMatch(name);
    return m ? name.substr(0, name.size() - m->matched().size()) : name;
}

} // namespace

// Binary search needs the table in ascending order, so a new code has to go in at its sorted
// place. Upper case is not found.
bool LocaleSuffix::isLanguageCode(std::string_view code) {
    return std::binary_search(kLanguages.begin(), kLanguages.end(), code);
}

std::string LocaleSuffix::stripped(std::string_view name) {
    static const RegularExpression locale(R"((?:^|[_\-. ])([a-z]{2})(?:[_\-](?:[A-Z]{2}|[a-z]{2}))?$)");
    const std::string_view body = withoutAudioExtension(name);
    auto m = locale.firstMatch(body);
    // The extension was cut from the view alone, so "walk_vo.wav" comes back with it: "vo" fits
    // the pattern but is not in the table.
    if (!m || !isLanguageCode(m->group(1))) return std::string(name);
    // The match includes the separator and the region: "line_en_GB" loses "_en_GB" and leaves
    // "line".
    return std::string(body.substr(0, body.size() - m->matched().size()));
}

} // namespace kadro
