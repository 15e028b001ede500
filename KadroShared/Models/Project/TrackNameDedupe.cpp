#include "KadroShared/Models/Project/TrackNameDedupe.h"

#include "KadroShared/Core/Utils/UnicodeText.h"

#include <map>

namespace kadro {

namespace {

std::string folded(std::string_view name) {
    return UnicodeText::lowerCased(name);
}

} // namespace

TrackNameDedupe::Split TrackNameDedupe::split(std::string_view name) {
    const Split plain{std::string(name), std::nullopt};
    if (!name.ends_with(')')) return plain;
    const auto open = name.rfind(" (");
    if (open == std::string_view::npos || open == 0) return plain;
    const std::string_view digits = name.substr(open + 2, name.size() - open - 3);
    if (digits.empty() || digits.size() > 4 || digits.front() == '0') return plain;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return plain;
        value = value * 10 + (c - '0');
    }
    if (value < 2) return plain;
    return {std::string(name.substr(0, open)), value};
}

std::string_view TrackNameDedupe::sideSuffix(std::string_view name) {
    return name.size() > 2 && (name.ends_with("_L") || name.ends_with("_R")) ? name.substr(name.size() - 2)
                                                                             : std::string_view{};
}

std::string TrackNameDedupe::Candidates::next() {
    const std::int64_t k = k_++;
    if (form_ == Form::parenthesised) return stem_ + " (" + std::to_string(k) + ")" + suffix_;
    return stem_ + " " + std::to_string(k) + suffix_;
}

TrackNameDedupe::Candidates TrackNameDedupe::candidates(std::string_view name) {
    const auto suffix = sideSuffix(name);
    const auto after = name.substr(0, name.size() - suffix.size());
    Candidates c;
    c.suffix_ = std::string(suffix);
    const Split s = split(after);
    if (s.number) {
        c.stem_ = s.base;
        c.form_ = Candidates::Form::parenthesised;
        c.k_ = *s.number + 1;
    } else if (UnicodeText::lastCharacterIsNumeric(after)) {
        c.stem_ = std::string(after);
        c.form_ = Candidates::Form::parenthesised;
        c.k_ = 2;
    } else {
        c.stem_ = std::string(after);
        c.form_ = Candidates::Form::spaced;
        c.k_ = 1;
    }
    return c;
}

std::string TrackNameDedupe::next(std::string_view after, const std::set<std::string>& held) {
    Candidates c = candidates(after);
    for (;;) {
        std::string candidate = c.next();
        if (!held.contains(folded(candidate))) return candidate;
    }
}

std::vector<std::string> TrackNameDedupe::names(const std::vector<std::string>& forNames,
                                                const std::vector<std::string>& taken) {
    std::set<std::string> held;
    for (const auto& name : taken)
        held.insert(folded(name));
    std::map<std::string, int> occurrences;
    for (const auto& name : forNames)
        ++occurrences[folded(name)];

    std::vector<std::string> out = forNames;
    std::vector<std::size_t> left;
    for (std::size_t i = 0; i < forNames.size(); ++i) {
        const std::string f = folded(forNames[i]);
        const auto& name = forNames[i];
        const bool stays = !held.contains(f) && (UnicodeText::lastCharacterIsNumeric(
                                                     name.substr(0, name.size() - sideSuffix(name).size())) ||
                                                 occurrences[f] == 1);
        if (stays)
            held.insert(f);
        else
            left.push_back(i);
    }
    for (std::size_t i : left) {
        out[i] = next(forNames[i], held);
        held.insert(folded(out[i]));
    }
    return out;
}

} // namespace kadro
