/*
 * Judges from a clip's or track's name whether it holds speech, music or effects. clipSignal() and
 * trackSignal() first strip the name, reading() splits it, and signalOf() weighs the three word
 * families against each other. words() cuts at separators and parts() also at changes of digits
 * and letter case, so the case has to survive until then. Exact words count in the first three
 * words only, fragments in the whole name.
 */
#include "KadroApp/Classification/KeywordMatcher.h"

#include "KadroApp/Classification/LocaleSuffix.h"
#include "KadroApp/Classification/UCSCatID.h"

#include "KadroShared/Core/Utils/RegularExpression.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <algorithm>

namespace kadro {
namespace {

using Strength = KeywordMatcher::Strength;
using Family = KeywordMatcher::Family;

// Besides the short words, the words that on their own name a class ("dialog", "music", "score", "cue")
// count as exact when they make up a whole part of an early word ("music005", "Cue_12"): editors name
// misfiled clips so.
const std::vector<std::string> kSpeechExact{"dx",  "vo",  "vox",   "adr",    "pfx", "ann", "intv", "spch", "voice",
                                            "voices", "ot", "dia", "nar", "voce", "voci", "voz", "voix",
                                            "dialog", "dialogue", "speech"};
// A fragment has to be spelled by whole parts: "Interviews" matches as a plural, "Interviewer"
// does not.
const std::vector<std::string> kSpeechPartial{"dialogue", "dialog",   "narration", "speech",        "walla",
                                              "announce", "interview", "dialoghi", "dialogo",       "parlato",
                                              "presa diretta", "dialogos", "stimme", "sprache"};

// ASCII only and independent of the locale: the bytes of an accented UTF-8 letter are neither
// letters nor digits here, so no part begins inside one.
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Needs i between 1 and the last index, as it looks at the character before.
bool startsPart(std::string_view word, std::size_t i) {
    const char before = word[i - 1], at = word[i];
    if (isDigit(before) != isDigit(at)) return true;
    if (isLower(before) && isUpper(at)) return true;
    // The last capital of a run belongs to the word after it: "SFXDoor" gives "SFX" and "Door".
    // Two lower-case letters have to follow, so "VOs" stays in one piece.
    return isUpper(before) && isUpper(at) && i + 2 < word.size() && isLower(word[i + 1]) && isLower(word[i + 2]);
}

std::string lowered(std::string_view part) {
    if (std::all_of(part.begin(), part.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string out(part);
        for (auto& c : out)
            if (isUpper(c)) c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    return UnicodeText::normalized(UnicodeText::lowerCased(part));
}

void appendParts(std::string_view word, std::vector<std::string>& out) {
    std::size_t from = 0;
    // Runs one past the last character to push the final part; the size is compared first, so
    // startsPart() stays in range.
    for (std::size_t i = 1; i <= word.size(); ++i)
        if (i == word.size() || startsPart(word, i)) {
            out.push_back(lowered(word.substr(from, i - from)));
            from = i;
        }
}

// A fragment as compound parts read it: lower case, without the spaces and underscores between its words.
std::string fragmentKey(std::string_view fragment) {
    std::string key;
    for (char c : fragment)
        if (c != ' ' && c != '_') key += c;
    return key;
}

struct Reading {
    std::vector<std::vector<std::string>> firstWords; // the parts of each of the first three words
    std::vector<std::string> parts;                   // the parts of the whole name
};

Reading reading(const std::vector<std::string>& words, std::string_view name) {
    Reading r;
    for (std::size_t i = 0; i < words.size() && i < 3; ++i) r.firstWords.push_back(KeywordMatcher::parts(words[i]));
    r.parts = KeywordMatcher::parts(name);
    return r;
}

// The joined word is tried as well as its parts: "SfX" splits into "sf" and "x" and only matches
// joined, "music005" only by its part "music".
bool isExactWord(const Family& of, const std::vector<std::string>& parts) {
    auto listed = [&](const std::string& w) {
        return std::find(of.exactWords.begin(), of.exactWords.end(), w) != of.exactWords.end();
    };
    std::string whole;
    for (const auto& p : parts) whole += p;
    return (!whole.empty() && listed(whole)) || std::any_of(parts.begin(), parts.end(), listed);
}

// A run of consecutive parts that spells a fragment, or its plural in "s". A run grows only while it
// begins some fragment.
bool hasFragment(const Family& of, const std::vector<std::string>& parts) {
    std::vector<std::string> keys;
    for (const auto& f : of.fragments) keys.push_back(fragmentKey(f));
    // "Room_Tone" matches in two rounds: "room" begins the key "roomtone", and adding "tone"
    // completes it. "Bassoon" begins no key, so its run ends at once without matching "bass".
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string run;
        for (std::size_t j = i; j < parts.size(); ++j) {
            run += parts[j];
            const std::string_view singular =
                run.ends_with('s') ? std::string_view(run).substr(0, run.size() - 1) : std::string_view();
            bool begins = false;
            for (const auto& key : keys) {
                if (key == run || key == singular) return true;
                begins = begins || key.starts_with(run);
            }
            if (!begins) break;
        }
    }
    return false;
}

// An exact word after the third is not seen: in "Door_Slam_Heavy_VO" the "VO" counts for nothing,
// as it is no fragment either.
Strength strengthOf(const Family& of, const Reading& r) {
    for (const auto& word : r.firstWords)
        if (isExactWord(of, word)) return Strength::exact;
    return hasFragment(of, r.parts) ? Strength::partial : Strength::none;
}

// The clip name without audio extensions, take counters, ".new" and a channel suffix, letter case kept.
std::string clipStem(std::string_view name) {
    static const RegularExpression extension(R"(\.(wav|aif|aiff|mxf|mp3|mp4|m4a|ogg|flac|raw))",
                                             RegularExpression::caseInsensitive);
    static const RegularExpression counters(R"((\s*\(\+\s*stitched\)|[.\-_]\d{1,3})+$)",
                                            RegularExpression::caseInsensitive);
    static const RegularExpression newSuffix(R"(\.new$)", RegularExpression::caseInsensitive);
    static const RegularExpression channel(R"([_.][LR]$)", RegularExpression::caseInsensitive);
    // The order matters, as the later patterns are tied to the end of the name: "VO_L_01.wav"
    // becomes "VO_L_01", then "VO_L", then "VO". Counters have at most three digits, so "_1999"
    // stays.
    std::string base = extension.replacingAll(name, "");
    base = counters.replacingAll(base, "");
    base = newSuffix.replacingAll(base, "");
    return channel.replacingAll(base, "");
}

// The category of one signal: speech wins; music or sfx only when the other did not match.
std::optional<KeywordMatcher::Signal> signalOf(const Family& speechFamily, const Reading& r) {
    const Strength speech = strengthOf(speechFamily, r), music = strengthOf(Family::music(), r),
                   sfx = strengthOf(Family::sfx(), r);
    auto signal = [](ClipCategory c, Strength s) { return KeywordMatcher::Signal{c, s == Strength::exact}; };
    if (speech != Strength::none) return signal(ClipCategory::speech, speech);
    // Music and effects cancel each other whatever their strengths: "Music_Explosion" is exact for
    // music and partial for effects, and gives no signal.
    if (music != Strength::none && sfx == Strength::none) return signal(ClipCategory::music, music);
    if (music == Strength::none && sfx != Strength::none) return signal(ClipCategory::sfx, sfx);
    return std::nullopt;
}

} // namespace

const Family& Family::speech() {
    static const Family family{kSpeechExact, kSpeechPartial};
    return family;
}

// Used for track names only; a clip called "Boom" gets no speech signal from it.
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
    // "music" and "score" stand in both lists, so they still count as partial after the third
    // word, while "mx" or "cue" no longer do.
    static const Family family{
        {"mx", "mus", "bgm", "music", "score", "cue", "cues"},
        {"music", "score", "underscore", "soundtrack", "jingle", "theme", "piano", "guitar", "drums", "bass",
         "violin", "cello", "trumpet", "saxophone", "synth", "organ", "flute", "harp", "orchestra", "bpm", "musica",
         "música", "musique", "musik", "canzone", "chanson", "canción", "colonna sonora", "sigla"}};
    return family;
}

const Family& Family::sfx() {
    // Short words such as "hit" or "amb" are exact words only, so they count nowhere but in the
    // first three words.
    static const Family family{
        {"sfx", "fx", "efx", "amb", "bg", "fol", "nat", "hit", "crash", "slam", "thud", "riser", "stinger"},
        {"sound_effect", "soundeffect", "foley", "ambience", "ambiance", "atmos", "room_tone", "roomtone", "whoosh",
         "impact", "explosion", "gunshot", "footstep", "swoosh", "smash", "shatter", "clang", "burst", "effetti",
         "rumori", "rumore", "effets", "efectos", "ambiente", "ambienti"}};
    return family;
}

Strength KeywordMatcher::strength(const Family& of, const std::vector<std::string>& words, std::string_view name) {
    return strengthOf(of, reading(words, name));
}

// Lower-cased, so parts() could no longer find case changes in the result; clipSignal() therefore
// starts from clipStem().
std::string KeywordMatcher::clipBaseName(std::string_view name) {
    return UnicodeText::normalized(UnicodeText::lowerCased(clipStem(name)));
}

std::vector<std::string> KeywordMatcher::words(std::string_view of) {
    // A run of separators counts as one cut, so "VO - 12" has two words.
    static const RegularExpression separators(R"([_\-\s.,;:()\[\]]+)");
    return separators.split(of);
}

std::vector<std::string> KeywordMatcher::parts(std::string_view of) {
    std::vector<std::string> out;
    for (const auto& word : words(of))
        if (!word.empty()) appendParts(word, out);
    return out;
}

std::optional<KeywordMatcher::Signal> KeywordMatcher::clipSignal(std::string_view name) {
    const std::string stem = LocaleSuffix::stripped(clipStem(name));
    // A name made only of an extension or a counter ends here, before the effect check could see
    // it.
    if (UnicodeText::trimmed(stem).empty()) return std::nullopt;
    auto signal = signalOf(Family::speech(), reading(words(stem), stem));
    // An exact word stands, but a partial match, even one for speech, gives way to a name that
    // UCSCatID takes for an effect.
    if ((!signal || !signal->isExact) && UCSCatID::namesAnEffect(stem)) return Signal{ClipCategory::sfx, true};
    return signal;
}

std::optional<KeywordMatcher::Signal> KeywordMatcher::trackSignal(std::string_view name) {
    static const RegularExpression layout(R"(\(Stereo\)|\(Mono\))", RegularExpression::caseInsensitive);
    // The layout mark goes first, so that a locale suffix in front of it comes to stand at the
    // end. Extensions and counters stay, and there is no check for effect names as for clips.
    const std::string stripped = LocaleSuffix::stripped(UnicodeText::trimmed(layout.replacingAll(name, "")));
    if (UnicodeText::trimmed(stripped).empty()) return std::nullopt;
    return signalOf(Family::speechInTracks(), reading(words(stripped), stripped));
}

} // namespace kadro
