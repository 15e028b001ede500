/*
 * Gives clashing track names a free number while leaving the others as they are. A name is cut
 * into stem, trailing number and side suffix; the parts seed a candidate sequence, and candidates
 * are tried until one is free. The batch call first settles which names may stay, then numbers the
 * rest against everything held so far. Held sets must contain lower-cased names, because lookups
 * lower-case the candidate first.
 */
#include "KadroShared/Models/Project/TrackNameDedupe.h"

#include "KadroShared/Core/Utils/StereoSuffix.h"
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
    // Takes the last " (", so "A (2) (3)" splits into "A (2)" and 3. A match at position 0 would
    // leave an empty base, so the name counts as plain.
    const auto open = name.rfind(" (");
    if (open == std::string_view::npos || open == 0) return plain;
    const std::string_view digits = name.substr(open + 2, name.size() - open - 3);
    // The limit of four digits also keeps the sum below far from overflow.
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
    const auto side = StereoSuffix::ofCreated(name);
    return side && !side->base.empty() ? side->suffix : std::string_view{};
}

std::string TrackNameDedupe::Candidates::next() {
    const std::int64_t k = k_++;
    if (form_ == Form::parenthesised) return stem_ + " (" + std::to_string(k) + ")" + suffix_;
    return stem_ + " " + std::to_string(k) + suffix_;
}

TrackNameDedupe::Candidates TrackNameDedupe::candidates(std::string_view name) {
    const auto suffix = sideSuffix(name);
    const auto after = name.substr(0, name.size() - suffix.size());
    const Split s = split(after);
    // "Kick" counts on as "Kick 1", but "FX 1" would become "FX 1 1", so names ending in a number
    // go on to the parenthesised form.
    if (!s.number && !UnicodeText::lastCharacterIsNumeric(after)) return counting(after, 1, suffix);
    Candidates c;
    c.suffix_ = std::string(suffix);
    c.form_ = Candidates::Form::parenthesised;
    c.stem_ = s.number ? s.base : std::string(after);
    // "Kick (2)" continues at 3; a name without such a number starts at 2, since the bare name
    // stands for the first.
    c.k_ = s.number ? *s.number + 1 : 2;
    return c;
}

TrackNameDedupe::Candidates TrackNameDedupe::counting(std::string_view stem, std::int64_t from,
                                                      std::string_view suffix) {
    Candidates c;
    c.stem_ = std::string(stem);
    c.suffix_ = std::string(suffix);
    c.form_ = Candidates::Form::spaced;
    c.k_ = from;
    return c;
}

std::string TrackNameDedupe::firstFree(Candidates candidates,
                                       const std::function<bool(const std::string&)>& isFree) {
    // Ends only once the predicate accepts a candidate, so it must not refuse them all.
    for (;;)
        if (std::string candidate = candidates.next(); isFree(candidate)) return candidate;
}

std::string TrackNameDedupe::next(std::string_view after, const std::set<std::string>& held) {
    return firstFree(candidates(after), [&](const std::string& c) { return !held.contains(folded(c)); });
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
        // A repeated name without a number is renamed at every occurrence: two "Kick" give "Kick
        // 1" and "Kick 2". With a number, the first keeps it: two "FX 1" give "FX 1" and "FX 1
        // (2)".
        const bool stays = !held.contains(f) && (UnicodeText::lastCharacterIsNumeric(
                                                     name.substr(0, name.size() - sideSuffix(name).size())) ||
                                                 occurrences[f] == 1);
        if (stays)
            held.insert(f);
        else
            left.push_back(i);
    }
    // Runs after all staying names are held: "Kick", "Kick", "Kick 1" become "Kick 2", "Kick 3",
    // "Kick 1".
    for (std::size_t i : left) {
        out[i] = next(forNames[i], held);
        held.insert(folded(out[i]));
    }
    return out;
}

} // namespace kadro
