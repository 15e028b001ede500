#pragma once
#include "Morvane/Models/AAFSessionKeys.h"

#include <cstdint>
#include <string>

namespace morvane {

// An audio clip's placement hints, its document's "pro_tools_import" object.
struct ImportHints {
    std::string notes;
    std::int64_t placeAtSamples = 0;
    std::int64_t sourceOffsetSamples = 0;
    bool importFullFile = false; // the file holds the clip's range alone

    // In the keys' sorted order.
    template <typename Out> void members(Out& out) const {
        out.member(AAFSessionKeys::ProToolsImport::importFullFile, importFullFile);
        out.member(AAFSessionKeys::ProToolsImport::notes, notes);
        out.member(AAFSessionKeys::ProToolsImport::placeAtSamples, placeAtSamples);
        out.member(AAFSessionKeys::ProToolsImport::sourceOffsetSamples, sourceOffsetSamples);
    }
};

} // namespace morvane
