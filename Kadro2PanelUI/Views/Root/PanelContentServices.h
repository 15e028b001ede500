#pragma once
// What the root model and its screens' models work with; the root view fills it from the composition root.
#include "Kadro2PanelUI/Core/ProTools/ProToolsSessionObserving.h"
#include "Kadro2PanelUI/Core/Services/Project/ProjectManaging.h"
#include "Kadro2PanelUI/Navigation/AppNavigator.h"
#include "Kadro2PanelUI/Views/Analysis/SessionAnalysis.h"
#include "Kadro2PanelUI/Views/Root/ExtractedAudioHold.h"
#include "Kadro2PanelUI/Views/SessionData/SessionDataViewModel.h"

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Managers/RecentAAFsManaging.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class AAFReportRendering;
class ImportRun;
class KadroPanelClient;
class MultiAAFArrangeModel;
class PanelAccess;
class PanelUpdateStore;
class SettingsPresentation;

struct PanelContentServices {
    std::shared_ptr<KadroPanelClient> client;
    std::shared_ptr<AppNavigator> navigator;
    std::shared_ptr<ImportRun> importRun;
    std::shared_ptr<SessionDataViewModel> sessionData;
    std::shared_ptr<MultiAAFArrangeModel> arrangement;
    std::shared_ptr<ProjectManaging> projectManager;
    std::shared_ptr<ProToolsSessionObserving> sessions;
    std::shared_ptr<SettingsPresentation> settingsPresentation;
    std::shared_ptr<RecentAAFsManaging> recentAAFs;
    PanelAccess* access = nullptr;       // the process's account state
    PanelUpdateStore* updates = nullptr; // the process's update store; none: no update is offered
    // The analysis's reader, classifier, session loader, converter and clock (the model's unless
    // given); the model fills the rest.
    SessionAnalysis::Services analysis;
    std::function<ImportSettings()> importSettings;
    std::function<std::optional<std::string>()> templatePath = [] { return std::optional<std::string>(); };
    std::function<std::vector<std::string>()> templateTrackNames = [] { return std::vector<std::string>(); };
    std::function<void()> haltTransport = [] {};
    std::function<void()> clearAudioCache = [] {};
    // Tells the daemon the panel no longer plays the audio extracted into these folders.
    ExtractedAudioHold::Release releaseAudio = [](std::vector<std::filesystem::path>) {};
    // What switching between the original and the edited project clears in the timeline.
    std::function<void()> clearTimelineSelection = [] {};
    // Opens an address in the user's browser (the desktop's, unless a test says otherwise).
    std::function<bool(const QUrl&)> openURL;
    // The analysis dialog's PDF report; none: no report button.
    std::shared_ptr<const AAFReportRendering> reportRenderer;
    std::shared_ptr<Clock> clock;
};

} // namespace kadro
