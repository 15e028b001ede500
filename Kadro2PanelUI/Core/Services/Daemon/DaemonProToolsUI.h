#pragma once
// Drives Pro Tools' menus and dialogs through the daemon, which holds the accessibility permission:
// each operation is one action sent to the daemon, and the daemon's answer is its result. Bound to
// the main thread, and destroyed there.
#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"

#include "KadroApp/ProTools/ProToolsUIAutomating.h"
#include "KadroShared/Models/Panel/PanelUIAction.h"

#include <memory>

namespace kadro {

class DaemonProToolsUI final : public ProToolsUIAutomating {
public:
    static std::shared_ptr<DaemonProToolsUI> make(std::shared_ptr<KadroPanelClient> client);
    // Use make(), so that the last release anywhere destroys it on the main thread.
    explicit DaemonProToolsUI(std::shared_ptr<KadroPanelClient> client) : client_(std::move(client)) {}

    // Failures are the request's own (the daemon's "busy" refusal among them), already in the
    // client's `error`.
    asio::awaitable<void> bringToFront() override;
    asio::awaitable<ProToolsVideoWindowClosure> closeVideoWindow() override;
    asio::awaitable<void> pressTab() override;
    asio::awaitable<std::vector<ProToolsSelectionLink>> prepareProTools() override;
    // Durations travel as whole seconds.
    asio::awaitable<std::int64_t> watchForFrameRateAlert(Duration forDuration) override;
    asio::awaitable<std::optional<MissingFilesChoice>>
    answerMissingFiles(Duration within, MissingFilesChoice preferring) override;
    asio::awaitable<std::int64_t> dismissAutomationMismatch() override;
    asio::awaitable<std::int64_t> changeSelectedTracksWidth(bool toStereo) override;
    asio::awaitable<std::vector<std::string>> duplicateSelectedTracks(std::int64_t count) override;
    asio::awaitable<void> deleteSelectedTracks() override;
    // The row travels in `number`, the column in `seconds`.
    asio::awaitable<ProToolsPaletteClick> colorSelection(std::int64_t paletteRow,
                                                         std::int64_t paletteColumn) override;
    asio::awaitable<bool> closeColorPalette() override;
    asio::awaitable<void> scrollSelectedTrackIntoView(std::string trackName, bool isFirstTrack) override;
    asio::awaitable<void> moveSelectedTracks(std::string throughMenuOf, std::string to) override;

private:
    template <class Reply> asio::awaitable<Reply> perform(PanelUIAction action) {
        return client_->request<Reply>(KadroCommand::uiAction, std::move(action));
    }
    asio::awaitable<void> performWithoutResult(PanelUIAction action);

    std::shared_ptr<KadroPanelClient> client_;
};

} // namespace kadro
