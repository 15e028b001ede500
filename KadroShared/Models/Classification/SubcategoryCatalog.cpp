/*
 * Holds the vocabulary in three tables, each a function-local static: the entries themselves, an
 * index from id to entry, and a map from audio-model labels to ids. A model label is resolved in
 * two steps: subcategoryID() turns it into an id, and subcategory() turns that id into the entry.
 * The index points into the entry list, so the list must not change once built.
 */
#include "KadroShared/Models/Classification/SubcategoryCatalog.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace kadro {
namespace {

using R = Subcategory::Reliability;

// The pointers stay valid because all() returns a const static vector that never reallocates. The
// transparent std::less<> lets find() take a string_view without building a string first.
const std::map<std::string, const Subcategory*, std::less<>>& idIndex() {
    static const auto index = [] {
        std::map<std::string, const Subcategory*, std::less<>> out;
        for (const auto& s : SubcategoryCatalog::all()) {
            // emplace refuses an id that is already there. Stopping here keeps a mistyped table
            // from hiding one of two entries; the check runs at the first lookup by id, not at
            // program start.
            if (!out.emplace(s.id, &s).second) {
                std::fprintf(stderr, "subcategory catalogue: repeated id %s\n", s.id.c_str());
                std::abort();
            }
        }
        return out;
    }();
    return index;
}

// The ids cannot be derived from the labels: "ui_tones" stands for "fx-ui-beeps" and
// "drones_textures" for "fx-drones". A renamed id must be changed here as well as in all(), since
// nothing compares the two tables.
const std::map<std::string, std::string, std::less<>>& labelMap() {
    static const std::map<std::string, std::string, std::less<>> labels{
        {"sync_dialogue", "dx-sync-dialogue"}, {"studio_speech", "dx-studio-speech"},
        {"crowd_walla", "dx-crowd-walla"},     {"non_verbal_vocal", "dx-non-verbal"},
        {"singing", "dx-singing"},             {"instrumental_music", "mx-instrumental"},
        {"music_with_vocals", "mx-music-vocals"}, {"electronic_music", "mx-electronic"},
        {"music_stems", "mx-stems"},           {"ambience", "fx-ambience"},
        {"hard_effects", "fx-hard-effects"},   {"foley", "fx-foley"},
        {"designed_sfx", "fx-designed"},       {"whooshes", "fx-whooshes"},
        {"impacts", "fx-impacts"},             {"risers", "fx-risers"},
        {"drones_textures", "fx-drones"},      {"ui_tones", "fx-ui-beeps"},
    };
    return labels;
}

} // namespace

const std::vector<Subcategory>& SubcategoryCatalog::all() {
    // Values stand in field order: id, shown name, category, reliability, naming-critical mark.
    // The order of the rows is visible to callers, through this list and through subcategories().
    static const std::vector<Subcategory> entries{
        {"dx-sync-dialogue", "Sync dialogue", ClipCategory::speech, R::high, false},
        {"dx-studio-speech", "Studio speech (ADR + VO)", ClipCategory::speech, R::high, true},
        {"dx-crowd-walla", "Crowd / walla", ClipCategory::speech, R::mediumHigh, false},
        {"dx-non-verbal", "Non-verbal vocalizations", ClipCategory::speech, R::medium, true},
        {"dx-singing", "Singing / vocal performance", ClipCategory::speech, R::high, false},
        {"mx-instrumental", "Instrumental music", ClipCategory::music, R::high, true},
        {"mx-music-vocals", "Music with vocals", ClipCategory::music, R::high, false},
        {"mx-electronic", "Electronic / synthesized music", ClipCategory::music, R::high, false},
        {"mx-stems", "Music stems / partial mix", ClipCategory::music, R::mediumHigh, false},
        {"fx-ambience", "Ambience / backgrounds / room tone", ClipCategory::sfx, R::high, false},
        {"fx-hard-effects", "Hard effects", ClipCategory::sfx, R::high, false},
        {"fx-foley", "Foley-type sounds", ClipCategory::sfx, R::mediumLow, true},
        {"fx-designed", "Designed / synthesized SFX", ClipCategory::sfx, R::medium, false},
        {"fx-whooshes", "Whooshes / sweeps", ClipCategory::sfx, R::high, false},
        {"fx-impacts", "Impacts / hits / stingers", ClipCategory::sfx, R::high, false},
        {"fx-risers", "Risers / build-ups", ClipCategory::sfx, R::high, false},
        {"fx-drones", "Drones / textures", ClipCategory::sfx, R::mediumHigh, false},
        {"fx-ui-beeps", "UI / beeps / tones", ClipCategory::sfx, R::high, false},
    };
    return entries;
}

// Scans the whole table and returns copies, which the caller may change freely: 5 entries for
// speech, 4 for music, 9 for sfx.
std::vector<Subcategory> SubcategoryCatalog::subcategories(ClipCategory of) {
    std::vector<Subcategory> out;
    for (const auto& s : all())
        if (s.category == of) out.push_back(s);
    return out;
}

std::optional<Subcategory> SubcategoryCatalog::subcategory(std::string_view withID) {
    const auto& index = idIndex();
    auto it = index.find(withID);
    if (it == index.end()) return std::nullopt;
    // Copies the entry, so the caller never holds a pointer into the table.
    return *it->second;
}

std::optional<std::string> SubcategoryCatalog::subcategoryID(std::string_view forModelLabel) {
    const auto& labels = labelMap();
    auto it = labels.find(forModelLabel);
    // An unknown label is an ordinary outcome and gives no id: "foley" finds "fx-foley", "Foley"
    // finds nothing.
    if (it == labels.end()) return std::nullopt;
    return it->second;
}

} // namespace kadro
