/*
 * Sorts one track's rows by start, tells clips from fades by name, and lets a fade lengthen at
 * most one neighbouring clip before the fade rows are dropped. `entries` and `kinds` run in
 * parallel by index. Clips are changed in place, so a later fade meets the edges that an earlier
 * one has already moved.
 */
#include "Kadro2PanelUI/Core/PTX/FadeAbsorber.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace kadro {

namespace {

using Row = norvi::protools::ProToolsSessionText::Row;

enum class FadeAbsorberKind { clip, fadeIn, fadeOut, crossFade };

// How far a clip's edge may lie from a fade's edge and still meet it.
constexpr std::int64_t fadeAbsorberReach = 2;

// Blanks around the name and letter case are ignored, so " (Fade In)" is a fade-in; a blank name
// or any other text counts as a clip.
FadeAbsorberKind fadeAbsorberKindOf(const std::string& name) {
    constexpr const char* blanks = " \t\r\n\v\f";
    const auto first = name.find_first_not_of(blanks);
    if (first == std::string::npos) return FadeAbsorberKind::clip;
    std::string key = name.substr(first, name.find_last_not_of(blanks) - first + 1);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    if (key == "(fade in)") return FadeAbsorberKind::fadeIn;
    if (key == "(fade out)") return FadeAbsorberKind::fadeOut;
    if (key == "(cross fade)") return FadeAbsorberKind::crossFade;
    return FadeAbsorberKind::clip;
}

} // namespace

std::vector<FadeAbsorber::Entry> FadeAbsorber::absorbingFades(const std::vector<Row>& rows,
                                                              const SourceIn& sourceIn) {
    std::vector<Row> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Row& a, const Row& b) { return a.startSample < b.startSample; });

    std::vector<Entry> entries;
    std::vector<FadeAbsorberKind> kinds;
    for (const auto& row : sorted) {
        entries.push_back(Entry{row.clipName, row.startSample, row.endSample, row.sourceFile, 0, 0});
        kinds.push_back(fadeAbsorberKindOf(row.clipName));
    }

    for (std::size_t f = 0; f < entries.size(); ++f) {
        if (kinds[f] == FadeAbsorberKind::clip) continue;
        const auto fadeStart = entries[f].startSample;
        const auto fadeEnd = entries[f].endSample;
        Entry* before = nullptr;
        Entry* after = nullptr;
        for (std::size_t c = 0; c < entries.size(); ++c) {
            if (kinds[c] != FadeAbsorberKind::clip) continue;
            // The search does not stop at a match, so the last clip in reach wins. A clip ending
            // at 1000 meets a fade starting at 1002, but not one starting at 1003.
            if (std::llabs(entries[c].endSample - fadeStart) <= fadeAbsorberReach) before = &entries[c];
            if (std::llabs(entries[c].startSample - fadeEnd) <= fadeAbsorberReach) after = &entries[c];
        }
        if (kinds[f] != FadeAbsorberKind::fadeIn && before) {
            // Measured from the clip's current end, so it must come before that end is
            // overwritten: an end of 1000 and a fade up to 1500 add 500.
            before->tailExtension += fadeEnd - before->endSample;
            before->endSample = fadeEnd;
            continue;
        }
        if (kinds[f] == FadeAbsorberKind::fadeOut || !after) continue;
        // A fade-in, or a cross-fade with nothing before it: only with enough media before the clip.
        const auto d = after->startSample - fadeStart;
        const auto offset = sourceIn ? sourceIn(after->name) : std::nullopt;
        // With a fade from 1000 and a clip at 1500, d is 500, and the clip needs a source offset
        // of at least 500 on top of what earlier fade-ins took. If the offset is unknown or too
        // small, the clip stays as it is and the fade is simply dropped.
        if (d >= 1 && offset && *offset >= d + after->headExtension) {
            after->startSample = fadeStart;
            after->headExtension += d;
        }
    }

    std::vector<Entry> clips;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (kinds[i] == FadeAbsorberKind::clip) clips.push_back(std::move(entries[i]));
    return clips;
}

} // namespace kadro
