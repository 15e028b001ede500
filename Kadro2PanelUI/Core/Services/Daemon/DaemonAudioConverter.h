#pragma once
// Asks the daemon for playable copies of media files (it turns MXF media into WAV and caches them).
#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"

#include "KadroApp/PTX/AudioFileConverting.h"

#include <memory>

namespace kadro {

class DaemonAudioConverter final : public AudioFileConverting {
public:
    explicit DaemonAudioConverter(std::shared_ptr<KadroPanelClient> client) : client_(std::move(client)) {}

    // The daemon's answer; none on any failure (which the client's `error` then describes).
    asio::awaitable<std::optional<std::string>> playableCopy(std::string sourcePath) override;

private:
    std::shared_ptr<KadroPanelClient> client_;
};

} // namespace kadro
