/*
 * Codes one arranged AAF and derives its track name map from the placements.
 */
#include "KadroShared/Models/MultiAAF/MultiAAFManifestEntry.h"

namespace kadro {

// Assignment through [] lets the last placement win: A to X, then A to Y, gives A to Y. An insert
// would keep X.
std::map<std::string, std::string> MultiAAFManifestEntry::twinByOriginalTrack() const {
    std::map<std::string, std::string> out;
    for (const auto& p : placements) out[p.classifiedTrackName] = p.mergedTrackName;
    return out;
}

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFManifestEntry>& r) {
    f.required("path", r.path);
    f.required("name", r.name);
    f.required("startSampleTarget", r.startSampleTarget);
    // Optional, so an entry without this key still decodes and stays distinct from one whose start
    // is 0.
    f.optional("startSampleReal", r.startSampleReal);
    f.required("sourceSampleRate", r.sourceSampleRate);
    f.required("scale", r.scale);
    f.required("frameRate", r.frameRate);
    f.required("startTimecode", r.startTimecode);
    f.required("originalTrackNames", r.originalTrackNames);
    f.required("originalTrackIDs", r.originalTrackIDs);
    f.required("rawTrackNames", r.rawTrackNames);
    f.required("rawIndexByOriginalTrack", r.rawIndexByOriginalTrack);
    f.required("placements", r.placements);
    f.required("clipOriginTrack", r.clipOriginTrack);
}
KADRO_RECORD_FIELDS(MultiAAFManifestEntry);

} // namespace kadro
