// Opening, closing and creating sessions, and importing a template's tracks: one command each, with
// no wait for Pro Tools to finish the switch (the template's import answers its frame-rate alert).
#include "KadroApp/ProTools/LiveProToolsSession.h"

#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

using norvi::protools::PTSLBitDepth;
using norvi::protools::sampleRateToken;

asio::awaitable<void> LiveProToolsSession::openSession(std::string atPath) {
    auto work = channels_.withKit<void>([&](Kit& kit) { return kit.openSession(atPath); });
    co_await onMain(std::move(work));
}

asio::awaitable<void> LiveProToolsSession::closeSession(bool saving) {
    auto work = channels_.withKit<void>([saving](Kit& kit) { return kit.closeSession(saving); });
    co_await onMain(std::move(work));
}

asio::awaitable<void> LiveProToolsSession::createBlankSession(std::string named, std::string inFolder,
                                                              std::int64_t sampleRate) {
    auto work = channels_.withKit<void>([&](Kit& kit) {
        return kit.createSession(named, inFolder, sampleRateToken(sampleRate), PTSLBitDepth::bit24,
                                 std::nullopt);
    });
    co_await onMain(std::move(work));
}

asio::awaitable<void> LiveProToolsSession::createSessionFromTemplate(std::string named, std::string inFolder,
                                                                     std::string templateGroup,
                                                                     std::string templateName) {
    auto work = channels_.withKit<void>([&](Kit& kit) {
        return kit.createSession(named, inFolder, sampleRateToken(48000), PTSLBitDepth::bit24,
                                 norvi::protools::PTSLSessionTemplate{templateGroup, templateName});
    });
    co_await onMain(std::move(work));
}

asio::awaitable<void> LiveProToolsSession::importTemplateSession(std::string atPath) {
    // A template of another frame rate raises the same alert as an AAF does.
    auto work = importWatchingAlerts(norvi::protools::PTSLSessionImport::templateAtTop(atPath),
                                     [](const norvi::protools::PTSLImportStatus& status) {
                                         Log::ptsl().info("[PT] Template import " + status.statusName() + " " +
                                                          std::to_string(status.progress) + "%");
                                     });
    co_await onMain(std::move(work));
}

} // namespace kadro
