#pragma once
// What the processing screen shows for a run's summary state: titles, badge, glyphs, the status band,
// progress and layout width. Pure.
#include "Kadro2PanelUI/Views/Import/ImportPanelState.h"

#include "KadroShared/Models/Jobs/ImportJob.h"

#include <optional>
#include <string>

namespace kadro {

struct ProcessingPresentation {
    ProcessingPresentation() = delete;

    // Colours by role; the view maps them onto its palette.
    enum class Tone { primary, secondary, tertiary, accent, green, orange, red };
    // The drawn marks of a card or step.
    enum class Glyph { dashedCircle, dot, checkmark, slash, warning, circle, spinner, errorMark, minus };

    struct Badge {
        std::string text;
        Tone tone = Tone::secondary;
        Glyph glyph = Glyph::dashedCircle;
        Tone glyphTone = Tone::tertiary;
        bool operator==(const Badge&) const = default;
    };
    struct Band {
        std::string text;
        Tone tone = Tone::secondary;
        bool spinner = false;
        bool operator==(const Band&) const = default;
    };
    struct StepLook {
        std::string label;
        Glyph glyph = Glyph::circle;
        Tone glyphTone = Tone::tertiary;
        bool operator==(const StepLook&) const = default;
    };

    static constexpr double wideFrom = 600; // points; narrower (or unmeasured) is compact

    static bool isFinished(const ImportPanelState& state);
    // Ended in an error with no step done (not stopped).
    static bool failedOutright(const ImportPanelState& state);
    static bool isCompact(std::optional<double> measuredWidth);
    static double fraction(const ImportPanelState& state);
    // Rounded half away from zero: 1 of 8 gives 13.
    static int percent(const ImportPanelState& state);
    static std::string kindLabel(const std::optional<ImportJob>& job);
    static std::string screenTitle(const ImportPanelState& state);
    static Badge badge(const ImportPanelState& state);
    // The job's activity ("Importing") beside its kind badge until the run finishes; then none, the
    // phase badge telling how it ended.
    static std::optional<std::string> activity(const ImportPanelState& state);
    static StepLook step(ImportPanelState::RowStatus status);
    // None while the run waits or works without a running step.
    static std::optional<Band> statusBand(const ImportPanelState& state, bool isStopping);
    static std::string stopDialogTitle(const ImportPanelState& state);
};

} // namespace kadro
