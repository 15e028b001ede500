/*
 * Divides the edited project's tracks by the split categories and lists the job's coded fields.
 * Both track functions ask the same test, so with a split each track lands in exactly one of the
 * two results.
 */
#include "KadroShared/Models/Jobs/ImportJob.h"

namespace kadro {
namespace {

// The media type is asked first: a video track is in scope whatever its category, even when the
// set is empty.
bool inScope(const Track& t, const std::set<ClipCategory>& categories) {
    return t.mediaType == MediaType::video || categories.count(t.category) > 0;
}

} // namespace

Project ImportJob::scopedEdited() const {
    if (!splitCategories) return edited;
    Project out = edited;
    // Copying everything and refilling only the tracks keeps the project's other data as it was.
    out.tracks.clear();
    for (const auto& t : edited.tracks)
        if (inScope(t, *splitCategories)) out.tracks.push_back(t);
    return out;
}

std::vector<Track> ImportJob::excludedTracks() const {
    std::vector<Track> out;
    // Without a split nothing is left out, which matches scopedEdited() returning the whole
    // project.
    if (!splitCategories) return out;
    for (const auto& t : edited.tracks)
        if (!inScope(t, *splitCategories)) out.push_back(t);
    return out;
}

template <class Fields> void fields(Fields& f, FieldsOf<Fields, ImportJob>& r) {
    f.required("id", r.id);
    f.required("kind", r.kind);
    f.required("aafPaths", r.aafPaths);
    f.required("original", r.original);
    f.required("edited", r.edited);
    f.required("importSettings", r.importSettings);
    f.required("sessionData", r.sessionData);
    f.optional("targetSession", r.targetSession);
    f.optional("multiAAFManifest", r.multiAAFManifest);
    f.required("createdAt", r.createdAt);
    f.optional("templatePath", r.templatePath);
    f.defaulted("importsTemplateTracks", r.importsTemplateTracks);
    f.defaulted("trackRoutings", r.trackRoutings);
    f.defaulted("templateTrackNames", r.templateTrackNames);
    f.defaulted("templateTracks", r.templateTracks);
    f.optional("splitCategories", r.splitCategories);
}
KADRO_RECORD_FIELDS(ImportJob);

} // namespace kadro
