#pragma once
#include "Kadro2PanelUI/Core/MultiAAF/AnalysisSource.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace kadro {

// The panel's top-level screen, with what the screen shows.
class AppRoute {
public:
    enum class Kind { analyzing, arrangingMultiAAF, start, visualizer, sessionData, splitter, processing };

    static AppRoute analyzing(AnalysisSource source) { return AppRoute(Kind::analyzing, std::move(source), {}); }
    static AppRoute arrangingMultiAAF(std::vector<std::filesystem::path> files) {
        return AppRoute(Kind::arrangingMultiAAF, std::nullopt, std::move(files));
    }
    static AppRoute start() { return AppRoute(Kind::start); }
    static AppRoute visualizer() { return AppRoute(Kind::visualizer); }
    static AppRoute sessionData() { return AppRoute(Kind::sessionData); }
    static AppRoute splitter() { return AppRoute(Kind::splitter); }
    static AppRoute processing() { return AppRoute(Kind::processing); }

    Kind kind() const { return kind_; }
    // The analysed source (analyzing only) and the files being arranged (arrangingMultiAAF only).
    const AnalysisSource* source() const { return source_ ? &*source_ : nullptr; }
    const std::vector<std::filesystem::path>& files() const { return files_; }

    // Place in the road from the start screen: lower is further back. Analysis and visualiser share 2.
    int order() const;
    // Whether the current screen's import settings are an AAF import's (else a Pro Tools session's);
    // screens without a source answer `analysisIsFromAAF`, true when absent.
    bool settingsAreFromAAF(std::optional<bool> analysisIsFromAAF) const;

    bool operator==(const AppRoute&) const = default;

private:
    explicit AppRoute(Kind kind, std::optional<AnalysisSource> source = std::nullopt,
                      std::vector<std::filesystem::path> files = {})
        : kind_(kind), source_(std::move(source)), files_(std::move(files)) {}

    Kind kind_;
    std::optional<AnalysisSource> source_;
    std::vector<std::filesystem::path> files_;
};

} // namespace kadro
