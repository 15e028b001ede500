/*
 * Weighs evidence for what a clip contains and turns it into one verdict. verdict() fills a ledger
 * from the clip's metadata, its name, its track's name and the audio model, then the clip rules
 * take back part of the model's weight before the ledger decides and the result is logged. The
 * rules must follow the model because they reduce what it added. ownClaim() runs the metadata and
 * name steps alone on a ledger of its own and consults the model just to say whether the audio
 * agrees.
 */
#include "KadroApp/Classification/EvidenceScorer.h"

#include "KadroApp/Classification/ClipEvidence.h"
#include "KadroApp/Classification/KeywordMatcher.h"
#include "KadroShared/Core/Utils/DartNumber.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/RegularExpression.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <array>
#include <cmath>

namespace kadro {
namespace {

using Strength = KeywordMatcher::Strength;
using Family = KeywordMatcher::Family;

constexpr std::array<std::string_view, 15> kFieldRecorderMarkers{
    "zoom", "sound devices", "sounddevices", "mixpre", "zaxcom", "cantar", "aaton", "nagra",
    "sonosax", "scorpio", "788t", "888", "833", "f8", "f6"};
constexpr std::array<std::string_view, 4> kRecorderSpeechMarkers{"boom", "lav", "mix", "plant"};
constexpr std::array<ClipCategory, 3> kModelCategories{ClipCategory::speech, ClipCategory::music, ClipCategory::sfx};

// The weights share one scale. An engine-recognised name (2.0) and a track (1.0) that agree reach
// 3.0, as much as one metadata entry. The model adds at most 2.5 to a category, for a mass of 1 on
// a clip of two seconds or more.
constexpr double kProductionWeight = 3.0;
constexpr double kEngineNameWeight = 2.0;
constexpr double kSFXContextWeight = 0.5;
constexpr double kExactNameWeight = 1.5;
constexpr double kWeakNameWeight = 0.5;
constexpr double kTrackWeight = 1.0;
constexpr double kModelScale = 2.5;

// How often the model names each category by chance: the share of its labels, or one of the four
// stems for a model that predicts groups only.
double chanceLevel(ClipCategory c, bool groupsOnly) {
    if (groupsOnly) return 1.0 / 4.0;
    switch (c) {
    case ClipCategory::speech: return 3.0 / 19.0;
    case ClipCategory::music: return 5.0 / 19.0;
    // Callers pass speech, music or sfx, so this branch stands for sfx.
    default: return 10.0 / 19.0;
    }
}

bool isModelCategory(ClipCategory c) {
    return c == ClipCategory::speech || c == ClipCategory::music || c == ClipCategory::sfx;
}

std::string text(ClipCategory c) { return std::string(enumText(c)); }

// What the model heard: a category, or others for silence; none when it found nothing.
std::optional<ClipCategory> heardAs(const MLClassification& ml) {
    if (isModelCategory(ml.category) || ml.category == ClipCategory::others) return ml.category;
    return std::nullopt;
}

// Lower-cased, with runs of the given separators turned into one space.
std::string spaced(std::string_view name, const RegularExpression& separators) {
    return separators.replacingAll(UnicodeText::lowerCased(name), " ");
}

double secondsOf(const EvidenceScorer::Input& input) {
    // Without a usable sample rate the length counts as 0, so the clip gets the lowest model
    // factor (0.35) and falls under both short-clip rules.
    if (input.sampleRate <= 0) return 0;
    return static_cast<double>(input.clip.durationSamples) / static_cast<double>(input.sampleRate);
}

void addMetadataEvidence(const Clip& clip, ClipEvidence& ledger) {
    if (clip.metadata.empty()) return;
    if (auto description = clip.metadataValue("bext_description")) {
        auto c = EvidenceScorer::zTRKCategory(*description);
        // A speech track name is a veto rather than a weight; music and sfx names enter as
        // ordinary evidence that other sources can still outweigh.
        if (c == ClipCategory::speech) ledger.veto(*c, "metadata:ztrk");
        else if (c) ledger.add(*c, kProductionWeight, "metadata:ztrk");
    }
    // Independent of the track names above: a clip with an sfx track name and a SCENE value gets
    // 3.0 for sfx and 3.0 for speech.
    if (clip.metadataValue("SCENE") || clip.metadataValue("TAKE") ||
        EvidenceScorer::looksLikeFieldRecorder(clip.metadataValue("originator")))
        ledger.add(ClipCategory::speech, kProductionWeight, "prior:production-metadata");
}

void addNameEvidence(const EvidenceScorer::Input& input, ClipEvidence& ledger) {
    const auto& name = input.clip.name;
    if (EvidenceScorer::isDeliverableMix(name)) return;
    if (const auto& r = input.clipNameRecognition) {
        // A speech reading of a name like "Gun_Shot_Dialog" drops from 2.0 to 0.5 and loses its
        // subcategory, so the audio or the track can easily overrule it.
        if (r->category == ClipCategory::speech && EvidenceScorer::hasSFXLibraryContext(name))
            ledger.add(ClipCategory::speech, kSFXContextWeight, "prior:engine-name:sfx-context");
        else
            ledger.add(r->category, kEngineNameWeight, "prior:engine-name", r->subcategoryID);
    } else if (auto signal = KeywordMatcher::clipSignal(name)) {
        // Keyword matching is the fallback for names the engine did not recognise, so one name is
        // never counted twice.
        if (signal->isExact) ledger.add(signal->category, kExactNameWeight, "prior:clip-name");
        else ledger.add(signal->category, kWeakNameWeight, "prior:clip-name:weak");
    }
}

void addTrackEvidence(const EvidenceScorer::Input& input, ClipEvidence& ledger) {
    if (const auto& r = input.trackNameRecognition)
        ledger.add(r->category, kTrackWeight, "prior:engine-track", r->subcategoryID);
    else if (auto signal = KeywordMatcher::trackSignal(input.trackName))
        ledger.add(signal->category, kTrackWeight, "prior:track-name");
}

// Adds the model's evidence scaled by `factor`; returns the confidence the verdict carries. A group
// model's evidence carries no subcategory (names and context give it) and says so in the trail.
std::optional<double> addModelEvidence(const MLClassification& ml, double factor, ClipEvidence& ledger) {
    const bool groupsOnly = ml.predictsGroupsOnly();
    const std::string scope = groupsOnly ? ":group" : "";
    const auto subcategory = groupsOnly ? std::nullopt : ml.subcategoryID;
    const bool hasTop = isModelCategory(ml.category);
    const std::optional<double> confidence =
        hasTop && std::isfinite(ml.confidence) ? std::optional(ml.confidence) : std::nullopt;
    // Per-category masses are preferred because they can support several categories at once; the
    // single top confidence is used when there are none.
    if (ml.stemMasses && !ml.stemMasses->empty()) {
        for (auto c : kModelCategories) {
            auto it = ml.stemMasses->find(c);
            if (it == ml.stemMasses->end() || !std::isfinite(it->second)) continue;
            const double mass = it->second, chance = chanceLevel(c, groupsOnly);
            if (!(mass > chance)) continue;
            // Rescales so that chance becomes 0 and certainty 1. A groups-only mass of 0.70 gives
            // (0.70 - 0.25) / 0.75 = 0.6, which adds 1.5 at full factor.
            const double lifted = (mass - chance) / (1 - chance);
            if (lifted <= 0) continue;
            ledger.add(c, lifted * kModelScale * factor,
                       "ml:" + text(c) + ":" + DartNumber::fixed(mass, 2) + scope,
                       hasTop && c == ml.category ? subcategory : std::nullopt, true);
        }
        // May be empty even though masses were added, when the top category is not speech, music
        // or sfx or its confidence is not finite.
        return confidence;
    }
    if (!confidence) return std::nullopt;
    const double chance = chanceLevel(ml.category, groupsOnly);
    // At or below chance the weight is 0 but the entry is still made, unlike the masses above,
    // which are skipped. A speech confidence of 0.60 from a full-label model lifts to about 0.525
    // and adds about 1.31.
    const double lifted = *confidence > chance ? (*confidence - chance) / (1 - chance) * kModelScale : 0;
    ledger.add(ml.category, factor * lifted, "ml:" + DartNumber::fixed(*confidence, 2) + scope, subcategory, true);
    return confidence;
}

// Takes back model evidence that short or stereo clips tend to earn wrongly. A clip on one side of a
// stereo pair is stereo material as much as a clip of two channels.
void applyRules(const EvidenceScorer::Input& input, double seconds, ClipEvidence& ledger) {
    if (input.clip.channelCount >= 2 || input.onStereoPair)
        ledger.discountAudio(ClipCategory::speech, 1.5, "rule:stereo-speech");
    if (seconds < 3.0) {
        double taken = ledger.discountAudio(ClipCategory::music, 1.0, "rule:short-music");
        // The half point for sfx needs both a real cut in music and sfx evidence already present,
        // so the rule strengthens an existing sfx reading and does not create one.
        auto sfx = ledger.gross().find(ClipCategory::sfx);
        if (taken > 0 && sfx != ledger.gross().end() && sfx->second > 0)
            ledger.addScoreOnly(ClipCategory::sfx, 0.5, "rule:short-music");
    }
    if (seconds < 0.3) ledger.discountAudio(ClipCategory::speech, 2.0, "rule:tiny-speech");
}

void logVerdict(const EvidenceScorer::Input& input, const ClipVerdict& v) {
    std::string line = "[Classify] " + Log::quoted(input.clip.name) + " (" + input.trackName + ") → " + text(v.category);
    if (v.subcategoryID) line += "/" + *v.subcategoryID;
    line += " m=" + (v.isAbsolute ? std::string("∞") : DartNumber::fixed(v.margin, 1));
    line += " via " + v.decidedBy + " :: ";
    for (std::size_t i = 0; i < v.trail.size(); ++i) line += (i ? " | " : "") + v.trail[i];
    Log::general().debug(line);
}

} // namespace

ClipVerdict EvidenceScorer::verdict(const Input& input) {
    ClipEvidence ledger;
    addMetadataEvidence(input.clip, ledger);
    addNameEvidence(input, ledger);
    addTrackEvidence(input, ledger);
    const double seconds = secondsOf(input);
    // Short clips trust the model less: the factor rises in a straight line from 0.35 at 0 s
    // through 0.675 at 1 s to 1.0 at 2 s, where it meets the constant branch without a jump.
    const double factor = seconds >= 2.0 ? 1.0 : 0.35 + 0.5 * 0.65 * seconds;
    std::optional<double> confidence;
    if (input.ml) confidence = addModelEvidence(*input.ml, factor, ledger);
    applyRules(input, seconds, ledger);
    ClipVerdict v = ledger.decide(confidence);
    logVerdict(input, v);
    return v;
}

std::optional<OwnEvidence::Claim> EvidenceScorer::ownClaim(const Input& input) {
    ClipEvidence ledger;
    addMetadataEvidence(input.clip, ledger);
    addNameEvidence(input, ledger);
    // Neither the track nor the model is in this ledger, so the claim stays independent of both;
    // the model is compared with the outcome afterwards.
    const ClipVerdict v = ledger.decide(std::nullopt);
    if (!isModelCategory(v.category)) return std::nullopt;
    const bool byName =
        v.decidedBy.starts_with("prior:engine-name") || v.decidedBy.starts_with("prior:clip-name");
    const auto heard = input.ml ? heardAs(*input.ml) : std::nullopt;
    // Heard no surer than chance, the audio bears no name out.
    const bool unsure = heard && isModelCategory(*heard) &&
                        !(input.ml->confidence > chanceLevel(*heard, input.ml->predictsGroupsOnly()));
    // The first flag says the audio contradicts a claim won by name, the second that it supports
    // the claim. With a name saying sfx, silence or confident speech sets the first; sfx heard
    // above chance sets the second. Both stay false when nothing was heard, and a confidence that
    // is not a number counts as unsure.
    return OwnEvidence::Claim{v.category, v.isAbsolute ? v.margin : ledger.gross().at(v.category),
                              byName && heard && (*heard != v.category || unsure),
                              heard == v.category && !unsure};
}

std::optional<ClipCategory> EvidenceScorer::zTRKCategory(std::string_view description) {
    static const RegularExpression entry(R"(zTRK\d*=(.*?)(?:\r\n|\z))", RegularExpression::caseInsensitive);
    static const RegularExpression separators(R"([_\-\s.]+)");
    // Entries are tried in order and the first one that matches a marker or keyword decides. In
    // "zTRK1=" followed by "zTRK2=Boom 1", the empty first entry is passed over and the second
    // gives speech.
    for (const auto& m : entry.allMatches(description)) {
        const std::string value =
            UnicodeText::normalized(UnicodeText::trimmed(UnicodeText::lowerCased(m.group(1))));
        if (value.empty()) continue;
        // Markers match anywhere in the value, so "lav2" counts. Here "boom" names a microphone
        // and means speech, while in a clip name hasSFXLibraryContext() takes it for an effect.
        for (auto marker : kRecorderSpeechMarkers)
            if (value.find(marker) != std::string::npos) return ClipCategory::speech;
        const auto words = separators.split(value);
        if (KeywordMatcher::strength(Family::speechInTracks(), words, value) != Strength::none)
            return ClipCategory::speech;
        if (KeywordMatcher::strength(Family::music(), words, value) != Strength::none) return ClipCategory::music;
        if (KeywordMatcher::strength(Family::sfx(), words, value) != Strength::none) return ClipCategory::sfx;
    }
    return std::nullopt;
}

bool EvidenceScorer::looksLikeFieldRecorder(const std::optional<std::string>& originator) {
    if (!originator || originator->empty()) return false;
    const std::string lower = UnicodeText::lowerCased(*originator);
    // Matching inside the text lets a model number count with a maker's name or a version around
    // it.
    for (auto marker : kFieldRecorderMarkers)
        if (lower.find(marker) != std::string::npos) return true;
    return false;
}

bool EvidenceScorer::isDeliverableMix(std::string_view clipName) {
    static const RegularExpression separators(R"([_\-.+]+)");
    static const RegularExpression deliverable(
        R"(\bdme\b|\bm\s*&\s*e\b|\bsplits\b|\btexted\b|\btextless\b|\bfull\s?mix\b|\bprint\s?masters?\b|\bmixdown\b)");
    // Underscores are word characters to \b, so "Film_DME_v2" matches only after becoming "film
    // dme v2". The separators leave "&" alone, or "M&E" would be lost.
    return deliverable.contains(spaced(clipName, separators));
}

bool EvidenceScorer::hasSFXLibraryContext(std::string_view clipName) {
    static const RegularExpression separators(R"([_\-.&+]+)");
    static const RegularExpression context(
        R"(boom|whoosh|swoosh|slam|crash|explosion|explode|impact|punch|cannon|riser|stinger|braam|sweep|drone|\bhits?\b|\bgun\b)");
    // Words with \b must stand alone, so "white" does not count as "hit" nor "begun" as "gun"; the
    // others also match inside longer words.
    return context.contains(spaced(clipName, separators));
}

} // namespace kadro
