#pragma once
// What one analysis run reads: one AAF file, a multi-AAF arrangement or a Pro Tools session.
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArrangePlan.h"
#include "Kadro2PanelUI/Core/MultiAAF/ZedizoveSource.h"

#include <filesystem>
#include <variant>

namespace kadro {

struct AnalysisSource {
    struct AAF {
        std::filesystem::path url;
        bool operator==(const AAF&) const = default;
    };

    std::variant<AAF, MultiAAFArrangePlan, ZedizoveSource> value;

    static AnalysisSource aaf(std::filesystem::path url) { return {AAF{std::move(url)}}; }
    static AnalysisSource multiAAF(MultiAAFArrangePlan plan) { return {std::move(plan)}; }
    static AnalysisSource proToolsSession(ZedizoveSource source) { return {std::move(source)}; }

    bool isProToolsSession() const { return std::holds_alternative<ZedizoveSource>(value); }
    bool operator==(const AnalysisSource&) const = default;
};

} // namespace kadro
