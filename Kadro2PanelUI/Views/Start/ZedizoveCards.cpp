/*
 * Builds the card texts as pure functions of the session and the form, so the same arguments give
 * equal cards.
 */
#include "Kadro2PanelUI/Views/Start/ZedizoveCards.h"

#include <fmt/format.h>

#include <cmath>

namespace kadro {

std::string ZedizoveCards::sessionLabel(const Session& session) {
    if (!session || session->name.empty()) return "Untitled.ptx";
    if (session->name.ends_with(".ptx")) return session->name;
    return session->name + ".ptx";
}

std::string ZedizoveCards::miniSessionTitle(const Session& session) {
    if (!session) return "No Session Open";
    return session->name.empty() ? "Untitled" : session->name;
}

std::string ZedizoveCards::format(const norvi::protools::SessionInfo& session) {
    // Works in kHz: 44100 gives 44.1, which is 0.1 away from 44 and prints "44.1", while 47952
    // gives 47.952, within 0.05 of 48, and prints "48".
    const double k = double(session.sampleRate) / 1000;
    const double r = std::round(k);
    const std::string rate = std::abs(k - r) < 0.05 ? fmt::format("{:.0f}", r) : fmt::format("{:.1f}", k);
    return rate + " kHz · " + std::to_string(session.bitDepth) + "-bit";
}

std::array<ZedizoveCards::Card, 2> ZedizoveCards::cards(const Session& session, bool compact) {
    // The wide form leaves isLive unset, which differs from the compact form's false for no
    // session. In both forms the card is enabled only while there is a session.
    Card current{"play.fill", "", "", std::nullopt, session.has_value()};
    if (compact) {
        current.title = miniSessionTitle(session);
        current.subtitle = session ? format(*session) : "Open a session in Pro Tools";
        current.isLive = session.has_value();
    } else {
        current.title = "Use current session";
        current.subtitle = session ? "Pro Tools is open · " + sessionLabel(session) : "No Pro Tools session detected.";
    }
    Card existing{"folder", compact ? "Open a Session…" : "Open existing session…",
                  compact ? "Browse for a .ptx on disk" : "Browse for a .ptx on disk and open it in Pro Tools.",
                  std::nullopt, true};
    return {current, existing};
}

} // namespace kadro
