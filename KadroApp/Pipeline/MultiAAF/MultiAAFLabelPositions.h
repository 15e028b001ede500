#pragma once
// A multi-AAF job's merged positions as the import steps count them: each AAF from its label's fields
// read as samples (`startSampleTarget`). Older panels sent them so; newer ones lay each AAF where the
// host places its label (`startSampleReal`), as their preview shows it, and those positions move back
// by each AAF's difference. A job without a manifest, or from an older panel, stays as it is.
#include "KadroShared/Models/Jobs/ImportJob.h"

namespace kadro {

class MultiAAFLabelPositions {
public:
    static ImportJob counted(ImportJob job);
};

} // namespace kadro
