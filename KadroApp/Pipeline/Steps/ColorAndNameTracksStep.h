#pragma once
// Gives the session's tracks the colours of their categories and the project's tracks their names in
// the user's naming style. Colours go through the scripting service when Pro Tools reports a palette
// (2025.10 and later), else through the Color Palette window.
#include "KadroApp/Pipeline/Steps/ConfiguredStep.h"
#include "KadroApp/TrackShaping/TrackColorPlan.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kadro {

class ColorAndNameTracksStep : public ConfiguredStep {
public:
    // Set-colour indexes besides palette positions, which count from 1.
    static constexpr std::int64_t noColorIndex = -1;
    static constexpr std::int64_t defaultColorIndex = -2;
    static constexpr std::int64_t paletteSettleMilliseconds = 500;

    ColorAndNameTracksStep(std::string name, ImportRow row, ImportFailurePolicy failurePolicy, bool colours,
                           bool names)
        : ConfiguredStep(std::move(name), row, failurePolicy), colours_(colours), names_(names) {}

    bool colours() const { return colours_; }
    bool names() const { return names_; }
    asio::awaitable<void> run(ImportRunContext& context) override;

private:
    using Entries = std::vector<TrackColorPlan::Entry>;

    // The project entries followed by the template tracks of the session.
    static asio::awaitable<Entries> templateEntries(ImportRunContext& context, Entries projectEntries);
    static asio::awaitable<void> colourByScript(ImportRunContext& context, const Entries& entries,
                                                const std::vector<std::string>& palette);
    static asio::awaitable<void> colourByWindow(ImportRunContext& context, const Entries& entries);
    static asio::awaitable<void> rename(ImportRunContext& context, const Entries& projectEntries);

    bool colours_;
    bool names_;
};

} // namespace kadro
