#include "Kadro2PanelUI/Core/Services/Daemon/DaemonAudioConverter.h"

#include "KadroShared/Models/Panel/PanelPath.h"

namespace kadro {

asio::awaitable<std::optional<std::string>> DaemonAudioConverter::playableCopy(std::string sourcePath) {
    try {
        auto asking = client_->request<std::optional<std::string>>(KadroCommand::playableCopy,
                                                                   PanelPath{std::move(sourcePath), false});
        co_return co_await std::move(asking);
    } catch (...) {
        co_return std::nullopt; // callers keep the source, as when no copy can be made
    }
}

} // namespace kadro
