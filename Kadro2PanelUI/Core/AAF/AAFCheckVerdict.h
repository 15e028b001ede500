#pragma once
// A (corrected) file check condensed into a light, its failing and warning rows and one banner
// sentence; also the explanation shown beside a row. Pure.
#include "Morvane/Models/AAFCheckResult.h"

#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct AAFCheckVerdict {
    enum class Light { pass, warn, fail };

    Light light = Light::pass;
    std::vector<morvane::CheckEntry> failItems; // summary rows, then advisory rows
    std::vector<morvane::CheckEntry> warnItems;
    std::string bannerText;

    AAFCheckVerdict() = default;
    explicit AAFCheckVerdict(const morvane::AAFCheckResult& result);

    // The entry's own explanation, else a fallback by key, lower-cased key or lower-cased label, else
    // its action; none when all are missing or empty.
    static std::optional<std::string> explanation(const morvane::CheckEntry& of);

    // The fail items followed by the warn items.
    std::vector<morvane::CheckEntry> issues() const;

    bool operator==(const AAFCheckVerdict&) const = default;
};

} // namespace kadro
