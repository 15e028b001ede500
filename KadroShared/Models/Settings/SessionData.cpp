#include "KadroShared/Models/Settings/SessionData.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, SessionData>& r) {
    f.defaulted("importsClipGain", r.importsClipGain);
    f.defaulted("importsVolumeAutomation", r.importsVolumeAutomation);
    f.defaulted("importsClipsAndMedia", r.importsClipsAndMedia);
    f.defaulted("mainPlaylistOption", r.mainPlaylistOption);
    f.defaulted("audioMediaOption", r.audioMediaOption);
    f.defaulted("handleSizeMilliseconds", r.handleSizeMilliseconds);
    f.defaulted("videoMediaOption", r.videoMediaOption);
    f.defaulted("timecodeMapping", r.timecodeMapping);
    f.defaulted("mappedStartTimecode", r.mappedStartTimecode);
    f.defaulted("adjustsSessionStartToMatchSource", r.adjustsSessionStartToMatchSource);
}
KADRO_RECORD_FIELDS(SessionData);

} // namespace kadro
