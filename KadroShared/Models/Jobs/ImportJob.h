#pragma once
// The unit of work of an import: what to import, as the user edited it, with the user's settings.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Classification/ClipCategory.h"
#include "KadroShared/Models/Jobs/ProToolsSessionIdentity.h"
#include "KadroShared/Models/MultiAAF/MultiAAFManifest.h"
#include "KadroShared/Models/Project/EntityID.h"
#include "KadroShared/Models/Project/Project.h"
#include "KadroShared/Models/Project/Track.h"
#include "KadroShared/Models/Settings/ImportSettings.h"
#include "KadroShared/Models/Settings/SessionData.h"
#include "KadroShared/Models/Template/TemplateTrack.h"

#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace kadro {

struct ImportJob {
    enum class Kind { singleAAF, multiAAF, zedizove };

    Uuid id;
    Kind kind = Kind::singleAAF;
    std::vector<std::string> aafPaths;
    Project original;
    Project edited;
    ImportSettings importSettings;
    SessionData sessionData;
    std::optional<ProToolsSessionIdentity> targetSession;
    std::optional<MultiAAFManifest> multiAAFManifest;
    Date createdAt;
    std::optional<std::string> templatePath; // absent or empty: no template
    bool importsTemplateTracks = true;
    std::unordered_map<EntityID<Track>, std::string> trackRoutings; // track to template track name
    std::vector<std::string> templateTrackNames;
    std::vector<TemplateTrack> templateTracks;
    std::optional<std::set<ClipCategory>> splitCategories; // none: the whole project

    // `edited` keeping only video tracks and audio tracks of the split categories; clips and markers stay.
    Project scopedEdited() const;
    // The audio tracks of `edited` that scopedEdited() leaves out, in order.
    std::vector<Track> excludedTracks() const;

    bool operator==(const ImportJob&) const = default;
};

template <> struct EnumTexts<ImportJob::Kind> {
    static constexpr auto table = textTable<ImportJob::Kind>({{ImportJob::Kind::singleAAF, "singleAAF"},
                                                              {ImportJob::Kind::multiAAF, "multiAAF"},
                                                              {ImportJob::Kind::zedizove, "zedizove"}});
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, ImportJob>& r);

} // namespace kadro
