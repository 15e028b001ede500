#pragma once
// The panel's end of a benchmark's daemon program: started, hands shaken and the panel trusted, its
// requests numbered in turn; asked to shut down when it goes.
#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Panel/PanelTrust.h"
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "NorviQuillonKit/QuillonTesting/PanelTestClient.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace kadro::bench {

class TrustedPanel {
public:
    explicit TrustedPanel(testing::DaemonProgram& daemon) : client_(daemon.start(std::chrono::seconds(600))) {
        if (!client_) throw std::runtime_error("the daemon never answered");
        client_->handshake();
        if (!ask<PanelTrust>(KadroCommand::trust, false).trusted) throw std::runtime_error("not trusted");
    }
    ~TrustedPanel() {
        client_->shutdown(0);
        client_->closedWithoutMoreFrames();
    }
    TrustedPanel(const TrustedPanel&) = delete;
    TrustedPanel& operator=(const TrustedPanel&) = delete;

    // Sends the request under the next number and returns the number.
    template <class T> std::uint64_t send(KadroCommand command, const T& value) {
        const auto id = nextID_++;
        client_->command(command, id, value);
        return id;
    }
    template <class R, class T> R ask(KadroCommand command, const T& value) {
        return client_->answer(send(command, value)).template value<R>();
    }
    quillon::testing::PanelTestClient& client() { return *client_; }

private:
    std::unique_ptr<quillon::testing::PanelTestClient> client_;
    std::uint64_t nextID_ = 1;
};

} // namespace kadro::bench
