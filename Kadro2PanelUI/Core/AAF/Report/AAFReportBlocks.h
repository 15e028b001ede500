#pragma once
// The check report's body as blocks in drawing order: the file, the headline cards, the warnings and
// failures, the summary rows and the file-information table. A block is never split across pages, so
// a section's title travels with its first row.
#include "Kadro2PanelUI/Core/AAF/Report/AAFCheckReport.h"
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportView.h"

#include <memory>
#include <vector>

namespace kadro {

class AAFReportBlocks {
public:
    struct Block {
        double gapBefore = 0; // points of space the renderer leaves above the block
        std::shared_ptr<const AAFReportView> view;
    };

    AAFReportBlocks() = delete;

    static std::vector<Block> blocks(const AAFCheckReport& of);
};

} // namespace kadro
