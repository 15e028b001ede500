#include "Kadro2PanelUI/Views/Analysis/AnalysisInfoRows.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

TEST(AnalysisInfoRows, FrameRateTextIsWholeOrThreeDecimals) {
    struct Case {
        double fps;
        const char* text;
    };
    for (auto c : {Case{25, "25"}, Case{24, "24"}, Case{47.952, "47.952"}, Case{59.94, "59.940"},
                   Case{29.97, "29.970"}, Case{23.976, "23.976"}, Case{0, "0"}, Case{119.88, "119.880"}})
        EXPECT_EQ(AnalysisInfoRows::frameRateText(c.fps), c.text) << c.fps;
}

} // namespace
} // namespace kadro
