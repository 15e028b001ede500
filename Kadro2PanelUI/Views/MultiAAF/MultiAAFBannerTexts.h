#pragma once
// The texts of the arrangement screen's banners and import-mode selector.
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArrangement.h"

#include <string>
#include <vector>

namespace kadro {

class MultiAAFBannerTexts {
public:
    struct MenuItem {
        double rate = 0;
        std::string title; // "29.97 fps", "29.97 fps DF"
        bool checked = false;
        bool operator==(const MenuItem&) const = default;
    };

    static std::string modeTitle(MultiAAFImportMode mode);
    static std::string modeHelp(MultiAAFImportMode mode);

    // The chosen normalisation rate, else the suggested one, else 25.
    static double selectedFrameRate(const MultiAAFArrangement& arrangement);
    // "AAFs with mixed FPS detected: 23.976, 25, 29.97 DF" and the ending of the import mode; a rate is
    // drop-frame when every entry at it starts on a drop-frame label.
    static std::string frameRateMessage(const MultiAAFArrangement& arrangement);
    static std::string frameRateMenuTitle(const MultiAAFArrangement& arrangement);
    // One item per distinct rate, ascending; the selected one checked.
    static std::vector<MenuItem> frameRateMenu(const MultiAAFArrangement& arrangement);

    static constexpr const char* sampleRateMessage = "AAFs use different sample rates. They will be converted at import.";
};

} // namespace kadro
