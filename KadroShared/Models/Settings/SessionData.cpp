#include "KadroShared/Models/Settings/SessionData.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const SessionData& s) {
    e("importsClipGain", s.importsClipGain);
    e("importsVolumeAutomation", s.importsVolumeAutomation);
    e("importsClipsAndMedia", s.importsClipsAndMedia);
    e("mainPlaylistOption", s.mainPlaylistOption);
    e("audioMediaOption", s.audioMediaOption);
    e("handleSizeMilliseconds", s.handleSizeMilliseconds);
    e("videoMediaOption", s.videoMediaOption);
    e("timecodeMapping", s.timecodeMapping);
    e("mappedStartTimecode", s.mappedStartTimecode);
    e("adjustsSessionStartToMatchSource", s.adjustsSessionStartToMatchSource);
}

void decodeFields(const KeyedDecoder& d, SessionData& s) {
    d.field("importsClipGain", s.importsClipGain);
    d.field("importsVolumeAutomation", s.importsVolumeAutomation);
    d.field("importsClipsAndMedia", s.importsClipsAndMedia);
    d.field("mainPlaylistOption", s.mainPlaylistOption);
    d.field("audioMediaOption", s.audioMediaOption);
    d.field("handleSizeMilliseconds", s.handleSizeMilliseconds);
    d.field("videoMediaOption", s.videoMediaOption);
    d.field("timecodeMapping", s.timecodeMapping);
    d.field("mappedStartTimecode", s.mappedStartTimecode);
    d.field("adjustsSessionStartToMatchSource", s.adjustsSessionStartToMatchSource);
}

} // namespace kadro
