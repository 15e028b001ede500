#pragma once
#include "NorviQuillonKit/QuillonIdentity/SelfCoded.h"

#include <compare>
#include <optional>

namespace quillon {

// How far a drop task has come: a fraction within 0 and 1.
class PanelTaskProgress {
public:
    static const PanelTaskProgress start;
    static const PanelTaskProgress finished;

    // None unless `fraction` is finite and within 0...1.
    static std::optional<PanelTaskProgress> make(double fraction);

    double fraction() const { return fraction_; }

    // The fraction alone; decoding refuses one outside 0...1.
    kadro::Json toJson() const { return fraction_; }
    static PanelTaskProgress fromJson(const kadro::Json& json, const std::string& path);

    friend bool operator==(const PanelTaskProgress& a, const PanelTaskProgress& b) {
        return a.fraction_ == b.fraction_;
    }
    friend bool operator<(const PanelTaskProgress& a, const PanelTaskProgress& b) {
        return a.fraction_ < b.fraction_;
    }

private:
    explicit PanelTaskProgress(double fraction) : fraction_(fraction) {}

    double fraction_;
};

} // namespace quillon
