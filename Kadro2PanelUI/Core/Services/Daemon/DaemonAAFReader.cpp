/*
 * Turns each AAF call into one typed daemon request, where session() and extractSession() send the
 * same readSession command and differ only in the flag beside the path: false for the first, true
 * for the second.
 */
#include "Kadro2PanelUI/Core/Services/Daemon/DaemonAAFReader.h"

#include "KadroShared/Models/Panel/PanelPath.h"

namespace kadro {

asio::awaitable<morvane::AAFSessionPayload> DaemonAAFReader::session(std::filesystem::path of) {
    return client_->request<morvane::AAFSessionPayload>(KadroCommand::readSession,
                                                        PanelPath{of.string(), false});
}

asio::awaitable<morvane::AAFSessionPayload> DaemonAAFReader::extractSession(std::filesystem::path of) {
    return client_->request<morvane::AAFSessionPayload>(KadroCommand::readSession,
                                                        PanelPath{of.string(), true});
}

asio::awaitable<morvane::AAFCheckResult> DaemonAAFReader::check(std::filesystem::path file) {
    return client_->request<morvane::AAFCheckResult>(KadroCommand::checkFile,
                                                     PanelPath{file.string(), false});
}

} // namespace kadro
