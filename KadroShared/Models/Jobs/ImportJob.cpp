#include "KadroShared/Models/Jobs/ImportJob.h"

namespace kadro {
namespace {

bool inScope(const Track& t, const std::set<ClipCategory>& categories) {
    return t.mediaType == MediaType::video || categories.count(t.category) > 0;
}

} // namespace

Project ImportJob::scopedEdited() const {
    if (!splitCategories) return edited;
    Project out = edited;
    out.tracks.clear();
    for (const auto& t : edited.tracks)
        if (inScope(t, *splitCategories)) out.tracks.push_back(t);
    return out;
}

std::vector<Track> ImportJob::excludedTracks() const {
    std::vector<Track> out;
    if (!splitCategories) return out;
    for (const auto& t : edited.tracks)
        if (!inScope(t, *splitCategories)) out.push_back(t);
    return out;
}

void encodeFields(KeyedEncoder& e, const ImportJob& j) {
    e("id", j.id);
    e("kind", j.kind);
    e("aafPaths", j.aafPaths);
    e("original", j.original);
    e("edited", j.edited);
    e("importSettings", j.importSettings);
    e("sessionData", j.sessionData);
    e.optional("targetSession", j.targetSession);
    e.optional("multiAAFManifest", j.multiAAFManifest);
    e("createdAt", j.createdAt);
    e.optional("templatePath", j.templatePath);
    e("importsTemplateTracks", j.importsTemplateTracks);
    e("trackRoutings", j.trackRoutings);
    e("templateTrackNames", j.templateTrackNames);
    e("templateTracks", j.templateTracks);
    e.optional("splitCategories", j.splitCategories);
}

void decodeFields(const KeyedDecoder& d, ImportJob& j) {
    j.id = d.required<Uuid>("id");
    j.kind = d.required<ImportJob::Kind>("kind");
    j.aafPaths = d.required<std::vector<std::string>>("aafPaths");
    j.original = d.required<Project>("original");
    j.edited = d.required<Project>("edited");
    j.importSettings = d.required<ImportSettings>("importSettings");
    j.sessionData = d.required<SessionData>("sessionData");
    j.targetSession = d.optional<ProToolsSessionIdentity>("targetSession");
    j.multiAAFManifest = d.optional<MultiAAFManifest>("multiAAFManifest");
    j.createdAt = d.required<Date>("createdAt");
    j.templatePath = d.optional<std::string>("templatePath");
    d.field("importsTemplateTracks", j.importsTemplateTracks);
    d.field("trackRoutings", j.trackRoutings);
    d.field("templateTrackNames", j.templateTrackNames);
    d.field("templateTracks", j.templateTracks);
    j.splitCategories = d.optional<std::set<ClipCategory>>("splitCategories");
}

} // namespace kadro
