#include "NorviProToolsKit/Models/PTSLSessionImport.h"

namespace norvi::protools {

PTSLSessionImport PTSLSessionImport::templateAtTop(std::string path) {
    PTSLSessionImport out;
    out.sessionPath = std::move(path);
    out.audioOption = AudioOption::copyFromSource;
    out.handleMilliseconds = 1000;
    out.videoOption = VideoOption::copyFromSource;
    out.matchOption = MatchOption::importAsNewTrack;
    out.playlistOption = PlaylistOption::doNotImport;
    out.timecodeMapping = TimecodeMapping::maintainRelative;
    out.mappedStartTimecode = "01:00:00:00";
    out.adjustsSessionStart = false;
    out.importsClipGain = false;
    out.importsVolumeAutomation = false;
    out.importsClipsAndMedia = true;
    return out;
}

} // namespace norvi::protools
