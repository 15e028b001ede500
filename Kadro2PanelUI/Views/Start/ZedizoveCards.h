#pragma once
// The texts and states of the organise card's two action cards, from the open session and the form.
#include "NorviProToolsKit/Models/SessionInfo.h"

#include <array>
#include <optional>
#include <string>

namespace kadro {

class ZedizoveCards {
public:
    struct Card {
        std::string systemName;
        std::string title;
        std::string subtitle;
        std::optional<bool> isLive;
        bool isEnabled = true;
        bool operator==(const Card&) const = default;
    };
    using Session = std::optional<norvi::protools::SessionInfo>;

    // The session's file name: "Untitled.ptx" without a name, ".ptx" added unless it ends so.
    static std::string sessionLabel(const Session& session);
    // "No Session Open", "Untitled" or the name.
    static std::string miniSessionTitle(const Session& session);
    // "48 kHz · 24-bit"; one decimal unless within 0.05 of a whole kHz.
    static std::string format(const norvi::protools::SessionInfo& session);
    // Use the current session, then open a session file.
    static std::array<Card, 2> cards(const Session& session, bool compact);
};

} // namespace kadro
