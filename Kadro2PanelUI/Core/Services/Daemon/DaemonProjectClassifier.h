#pragma once
// Classifies projects in the daemon: sends the project with the settings, forwards the daemon's
// progress, cancels the daemon's run when the caller is cancelled, and never fails: a failure becomes
// a result that carries its description and the unchanged project.
#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"

#include "KadroApp/Classification/ProjectClassifying.h"

#include <memory>

namespace kadro {

class DaemonProjectClassifier final : public ProjectClassifying {
public:
    explicit DaemonProjectClassifier(std::shared_ptr<KadroPanelClient> client) : client_(std::move(client)) {}

    // `progress` is called on the daemon client's strand, never on the main thread.
    asio::awaitable<ClassificationResult> classify(Project project, ImportSettings settings,
                                                   Progress progress) override;

private:
    std::shared_ptr<KadroPanelClient> client_;
};

} // namespace kadro
