#pragma once
#include "NorviQuillonKit/Quillon/PanelTaskFailure.h"
#include "NorviQuillonKit/Quillon/PanelURL.h"

#include <optional>
#include <variant>
#include <vector>

namespace quillon {

// The answer of a drop task: completed with files, failed, or cancelled.
class PanelTaskResult {
public:
    struct Completed {
        std::vector<PanelURL> files;
        // One per file; a drop to file only.
        std::optional<std::vector<float>> transposeSemitones;
        friend bool operator==(const Completed&, const Completed&) = default;
    };
    struct Cancelled {
        friend bool operator==(const Cancelled&, const Cancelled&) = default;
    };

    static PanelTaskResult completed(std::vector<PanelURL> files,
                                     std::optional<std::vector<float>> transposeSemitones = std::nullopt) {
        return PanelTaskResult(Completed{std::move(files), std::move(transposeSemitones)});
    }
    static PanelTaskResult failed(PanelTaskFailure failure) { return PanelTaskResult(std::move(failure)); }
    static PanelTaskResult cancelled() { return PanelTaskResult(Cancelled{}); }

    const Completed* asCompleted() const { return std::get_if<Completed>(&value_); }
    const PanelTaskFailure* asFailed() const { return std::get_if<PanelTaskFailure>(&value_); }
    bool isCancelled() const { return std::holds_alternative<Cancelled>(value_); }

    // The same result when it keeps the rules for `family`; throws QuillonError.
    const PanelTaskResult& validated(PanelTaskFamily family) const;

    friend bool operator==(const PanelTaskResult&, const PanelTaskResult&) = default;

private:
    using Value = std::variant<Completed, PanelTaskFailure, Cancelled>;
    explicit PanelTaskResult(Value value) : value_(std::move(value)) {}

    Value value_;
};

} // namespace quillon
