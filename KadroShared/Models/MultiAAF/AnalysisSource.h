#pragma once
// What one analysis run reads: one AAF file, a multi-AAF arrangement or a Pro Tools session.
#include "KadroShared/Models/MultiAAF/MultiAAFArrangeSpec.h"
#include "KadroShared/Models/MultiAAF/ZedizoveSource.h"

#include <filesystem>
#include <variant>

namespace kadro {

struct AnalysisSource {
    struct AAF {
        std::filesystem::path url;
        bool operator==(const AAF&) const = default;
    };

    std::variant<AAF, MultiAAFArrangeSpec, ZedizoveSource> value;

    static AnalysisSource aaf(std::filesystem::path url) { return {AAF{std::move(url)}}; }
    static AnalysisSource multiAAF(MultiAAFArrangeSpec spec) { return {std::move(spec)}; }
    static AnalysisSource proToolsSession(ZedizoveSource source) { return {std::move(source)}; }

    bool isProToolsSession() const { return std::holds_alternative<ZedizoveSource>(value); }
    bool operator==(const AnalysisSource&) const = default;
};

} // namespace kadro
