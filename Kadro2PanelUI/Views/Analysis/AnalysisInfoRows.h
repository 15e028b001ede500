#pragma once
// The facts rows of an analysis.
#include <string>

namespace kadro {

class AnalysisInfoRows {
public:
    // A whole rate without decimals (25), any other with three (29.970, 23.976).
    static std::string frameRateText(double fps);
};

} // namespace kadro
