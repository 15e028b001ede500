#pragma once
#include "StandIns/ProTools/Session/StandInSession.h"

#include <string>

namespace standin {

// The session-info text the host exports: header, file and clip lists, track event tables and markers,
// laid out in the columns, paddings and letter-spaced titles the workstation writes.
class SessionInfoTextWriter {
public:
    enum class TimeFormat { samples, minSecs, timeCode };

    struct Options {
        TimeFormat times = TimeFormat::timeCode;
        bool subFrames = false;      // milliseconds of min:secs, hundredths of a frame of time code
        bool userTimestamps = false; // a TIMESTAMP column (the clip's start) before the state
        bool fileList = true;
        bool clipList = true;
        bool trackEvents = true;
        bool markers = true;
        bool pluginList = true;
        bool selectedTracksOnly = false;
        bool markerTrackColumns = true; // the newer markers layout with TRACK NAME and TRACK TYPE
    };

    // A clip's `fileId` is the path of its file: the file lists give its folder as a colon-separated
    // location on the boot volume ("/Volumes/<name>/..." on volume <name>). Each channel of a track
    // lists its clips and fades; the stand-in keeps no plug-ins or clip mutes.
    static std::string write(const StandInSession& session, const Options& options);
};

} // namespace standin
