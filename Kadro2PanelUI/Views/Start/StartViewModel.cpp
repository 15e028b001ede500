/*
 * Turns each choice into one AppRoute and hands it to the stored callback, which is the only way
 * out of this class.
 */
#include "Kadro2PanelUI/Views/Start/StartViewModel.h"

#include "Kadro2PanelUI/Navigation/AppNavigator.h"

#include <QString>

namespace kadro {

StartViewModel::Navigate StartViewModel::navigating(const std::shared_ptr<AppNavigator>& navigator) {
    // Capturing a weak_ptr leaves the navigator's lifetime to its owners; lock() then keeps it
    // alive until go() returns.
    return [weak = std::weak_ptr<AppNavigator>(navigator)](AppRoute route) {
        if (auto held = weak.lock()) held->go(std::move(route));
    };
}

void StartViewModel::importAAFs(const std::vector<std::filesystem::path>& urls) const {
    std::vector<std::filesystem::path> aafs;
    // extension() includes the dot, so "Mix.AAF" yields ".AAF" and matches once lowered.
    for (const auto& url : urls)
        if (QString::fromStdString(url.extension().string()).toLower() == ".aaf") aafs.push_back(url);
    if (aafs.empty()) return;
    if (aafs.size() == 1)
        navigate_(AppRoute::analyzing(AnalysisSource::aaf(aafs.front())));
    else
        navigate_(AppRoute::arrangingMultiAAF(std::move(aafs)));
}

void StartViewModel::useCurrentSession() const {
    navigate_(AppRoute::analyzing(AnalysisSource::proToolsSession(ZedizoveSource::currentSession())));
}

void StartViewModel::openExistingSession(const std::filesystem::path& url) const {
    navigate_(AppRoute::analyzing(AnalysisSource::proToolsSession(ZedizoveSource::sessionFile(url))));
}

} // namespace kadro
