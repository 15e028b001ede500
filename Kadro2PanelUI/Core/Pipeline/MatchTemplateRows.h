#pragma once
// The rows of the template-matching list before an import: one row per audio track, the two halves of
// a stereo pair as one row, with colour and default template track; and the two edits a pick makes
// (the new routing table, and the category change when the pick belongs to another category). Pure.
#include "KadroShared/Models/Classification/ClipCategory.h"
#include "KadroShared/Models/Project/EntityID.h"
#include "KadroShared/Models/Project/Project.h"
#include "KadroShared/Models/Project/Track.h"
#include "KadroShared/Models/Settings/CategorySettings.h"
#include "KadroShared/Models/Settings/ImportSettings.h"
#include "KadroShared/Models/Template/TemplateTrack.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kadro {

struct MatchTemplateRows {
    MatchTemplateRows() = delete;

    using TrackID = EntityID<Track>;
    // Track to template track name; "" routes to a new track, no entry follows the category default.
    using Routings = std::unordered_map<TrackID, std::string>;

    struct Row {
        TrackID id;                   // the row's first track
        std::vector<TrackID> members; // one track, or left then right of a pair
        std::string name;             // the track's name, or a pair's name without its side suffix
        ClipCategory category = ClipCategory::unknown;
        std::uint32_t colorARGB = 0; // 0: lands uncoloured
        std::optional<std::string> categoryDefault;
        std::optional<std::string> sourceAAFName;

        bool operator==(const Row&) const = default;
    };

    // Where a row lands: a template track (missing when the template's names are known and lack it),
    // or a new track.
    struct Destination {
        struct TemplateTrack {
            std::string name;
            bool isMissing = false;
            bool operator==(const TemplateTrack&) const = default;
        };
        std::optional<TemplateTrack> templateTrack; // none: a new track

        static Destination newTrack() { return {}; }
        static Destination onTemplate(std::string name, bool isMissing) {
            return {TemplateTrack{std::move(name), isMissing}};
        }
        bool operator==(const Destination&) const = default;
    };

    // A click on a row: without modifier, with Command (toggle), with Shift (extend a range).
    enum class ClickKind { plain, toggle, extend };

    struct Recategorisation {
        ClipCategory category = ClipCategory::unknown;
        std::unordered_set<TrackID> tracks;
        bool operator==(const Recategorisation&) const = default;
    };

    // In track order; video tracks get no row. Only "_l"/".l" with "_r"/".r" pair, in categories whose
    // row combines mono pairs. A row's name is its track's as the session will bear it in `namingStyle`
    // (without one, as the track bears it now); the style leaves a template track's name and the `kept`
    // ones (the session's own on an organise) as they are. A row's colour is the one the track lands
    // with under `colorStyle`; a row of a template track (by name, of the settings or of
    // `templateTracks`) lands in the template track's colour, as landedTemplate gives it.
    static std::vector<Row>
    rows(const std::optional<Project>& project, const CategorySettings& settings,
         std::optional<ImportSettings::NamingStyle> namingStyle = std::nullopt,
         ImportSettings::ColorStyle colorStyle = ImportSettings::ColorStyle::colorPalette,
         const std::set<std::string>& kept = {}, const std::vector<TemplateTrack>& templateTracks = {});
    // The template's tracks in the colours the job leaves them: the settings' colour for a track or
    // folder the colour step paints, else the colour the track bears in the template.
    static std::vector<TemplateTrack> landedTemplate(std::vector<TemplateTrack> tracks,
                                                     const CategorySettings& settings,
                                                     ImportSettings::ColorStyle colorStyle);
    // Whether a source-AAF group header goes before the row at `index`.
    static bool startsGroup(const std::vector<Row>& rows, std::int64_t index);
    // The table with every member of `rows` routed to `name`, or to a new track when there is none.
    static Routings routings(Routings table, const std::optional<std::string>& assigning,
                             const std::vector<Row>& to);
    // The category whose row routes to the picked template track, and the tracks that must move into it.
    static std::optional<Recategorisation> recategorisation(const std::optional<std::string>& picking,
                                                            const std::vector<Row>& forRows,
                                                            const CategorySettings& settings);
};

} // namespace kadro
