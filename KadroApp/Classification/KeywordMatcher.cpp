#include "KadroApp/Classification/KeywordMatcher.h"

#include "KadroShared/Core/Utils/RegularExpression.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <algorithm>

namespace kadro {
namespace {

using Strength = KeywordMatcher::Strength;
using Family = KeywordMatcher::Family;

const std::vector<std::string> kSpeechExact{"dx",  "vo",  "vox",   "adr",    "pfx", "ann", "intv", "spch", "voice",
                                            "voices", "ot", "dia", "nar", "voce", "voci", "voz", "voix"};
const std::vector<std::string> kSpeechPartial{"dialogue", "dialog",   "narration", "speech",        "walla",
                                              "announce", "interview", "dialoghi", "dialogo",       "parlato",
                                              "presa diretta", "dialogos", "stimme", "sprache"};

bool containsAny(std::string_view text, const std::vector<std::string>& fragments) {
    return std::any_of(fragments.begin(), fragments.end(),
                       [&](const std::string& f) { return text.find(f) != std::string_view::npos; });
}

// The category of one signal: speech wins; music or sfx only when the other did not match.
std::optional<KeywordMatcher::Signal> signalOf(Strength speech, Strength music, Strength sfx) {
    auto signal = [](ClipCategory c, Strength s) { return KeywordMatcher::Signal{c, s == Strength::exact}; };
    if (speech != Strength::none) return signal(ClipCategory::speech, speech);
    if (music != Strength::none && sfx == Strength::none) return signal(ClipCategory::music, music);
    if (music == Strength::none && sfx != Strength::none) return signal(ClipCategory::sfx, sfx);
    return std::nullopt;
}

} // namespace

const Family& Family::speech() {
    static const Family family{kSpeechExact, kSpeechPartial};
    return family;
}

const Family& Family::speechInTracks() {
    static const Family family = [] {
        Family f{kSpeechExact, kSpeechPartial};
        f.exactWords.push_back("boom");
        f.exactWords.push_back("lav");
        return f;
    }();
    return family;
}

const Family& Family::music() {
    static const Family family{
        {"mx", "mus", "bgm"},
        {"music", "score", "underscore", "soundtrack", "jingle", "theme", "piano", "guitar", "drums", "bass",
         "violin", "cello", "trumpet", "saxophone", "synth", "organ", "flute", "harp", "orchestra", "bpm", "musica",
         "música", "musique", "musik", "canzone", "chanson", "canción", "colonna sonora", "sigla"}};
    return family;
}

const Family& Family::sfx() {
    static const Family family{
        {"sfx", "fx", "efx", "amb", "bg", "fol", "nat", "hit", "crash", "slam", "thud", "riser", "stinger"},
        {"sound_effect", "soundeffect", "foley", "ambience", "ambiance", "atmos", "room_tone", "roomtone", "whoosh",
         "impact", "explosion", "gunshot", "footstep", "swoosh", "smash", "shatter", "clang", "burst", "effetti",
         "rumori", "rumore", "effets", "efectos", "ambiente", "ambienti"}};
    return family;
}

Strength KeywordMatcher::strength(const Family& of, const std::vector<std::string>& words, std::string_view name) {
    const std::size_t firstWords = std::min<std::size_t>(words.size(), 3);
    for (std::size_t i = 0; i < firstWords; ++i) {
        const auto& w = words[i];
        if (!w.empty() && std::find(of.exactWords.begin(), of.exactWords.end(), w) != of.exactWords.end())
            return Strength::exact;
    }
    for (const auto& w : words)
        if (!w.empty() && containsAny(w, of.fragments)) return Strength::partial;
    if (containsAny(name, of.fragments)) return Strength::partial;
    return Strength::none;
}

std::string KeywordMatcher::clipBaseName(std::string_view name) {
    static const RegularExpression extension(R"(\.(wav|aif|aiff|mxf|mp3|mp4|m4a|ogg|flac|raw))",
                                             RegularExpression::caseInsensitive);
    static const RegularExpression counters(R"((\s*\(\+\s*stitched\)|[.\-_]\d{1,3})+$)",
                                            RegularExpression::caseInsensitive);
    static const RegularExpression newSuffix(R"(\.new$)", RegularExpression::caseInsensitive);
    static const RegularExpression channel(R"([_.][LR]$)", RegularExpression::caseInsensitive);
    std::string base = extension.replacingAll(name, "");
    base = counters.replacingAll(base, "");
    base = newSuffix.replacingAll(base, "");
    base = channel.replacingAll(base, "");
    return UnicodeText::normalized(UnicodeText::lowerCased(base));
}

std::vector<std::string> KeywordMatcher::words(std::string_view of) {
    static const RegularExpression separators(R"([_\-\s.,;:()\[\]]+)");
    return separators.split(of);
}

std::optional<KeywordMatcher::Signal> KeywordMatcher::clipSignal(std::string_view name) {
    const std::string base = clipBaseName(name);
    if (base.empty()) return std::nullopt;
    const auto w = words(base);
    return signalOf(strength(Family::speech(), w, base), strength(Family::music(), w, base),
                    strength(Family::sfx(), w, base));
}

std::optional<KeywordMatcher::Signal> KeywordMatcher::trackSignal(std::string_view name) {
    static const RegularExpression layout(R"(\(Stereo\)|\(Mono\))", RegularExpression::caseInsensitive);
    const std::string stripped = layout.replacingAll(name, "");
    const std::string lower = UnicodeText::normalized(UnicodeText::lowerCased(UnicodeText::trimmed(stripped)));
    if (lower.empty()) return std::nullopt;
    const auto w = words(lower);
    return signalOf(strength(Family::speechInTracks(), w, lower), strength(Family::music(), w, lower),
                    strength(Family::sfx(), w, lower));
}

} // namespace kadro
