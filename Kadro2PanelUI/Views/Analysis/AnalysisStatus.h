#pragma once
// The one-line verdict of an analysis with its severity: the status pill of the analysis dialog.
#include "Kadro2PanelUI/Core/AAF/AAFCheckVerdict.h"

#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct AnalysisStatus {
    enum class Level { loading, ok, warning, error };

    // One page of a multi-AAF analysis: whether its check is done, and its verdict.
    struct Page {
        bool isCheckDone = false;
        std::optional<AAFCheckVerdict> verdict;
    };

    Level level = Level::loading;
    std::string label;

    // One AAF or one session.
    static AnalysisStatus of(bool isFailed, bool hasInfo, const std::optional<AAFCheckVerdict>& verdict);
    // Several AAFs.
    static AnalysisStatus of(bool isFailed, const std::vector<Page>& pages, bool isFinished);
    // An AAF read to the end that holds no audio clip.
    static AnalysisStatus nothingToImport() { return {Level::error, "Nothing to import"}; }
    // The same verdict for organising an open session, which imports nothing: "Ready to organize",
    // "Cannot organize".
    AnalysisStatus organizing() const;

    bool operator==(const AnalysisStatus&) const = default;
};

} // namespace kadro
