#pragma once
// The panel's analytics report; its one case is coded as {"panelOpened": {}}.
#include "KadroShared/Core/Coding/Coding.h"

#include <functional>

namespace kadro {

enum class PanelAnalyticsRequest { panelOpened };

template <> struct EnumTexts<PanelAnalyticsRequest> {
    static constexpr auto table =
        textTable<PanelAnalyticsRequest>({{PanelAnalyticsRequest::panelOpened, "panelOpened"}});
};

// Decoding takes a dictionary with exactly one recognised key holding a dictionary; other keys are
// ignored. Otherwise DecodingError "Invalid number of keys found, expected one."
template <> struct Coder<PanelAnalyticsRequest> {
    static constexpr std::string_view keyCountProblem = "Invalid number of keys found, expected one.";

    static Json encode(PanelAnalyticsRequest request);
    static PanelAnalyticsRequest decode(const Json& j, const std::string& path);
};

} // namespace kadro
