#include "KadroApp/Pipeline/TrackNameCollision.h"

#include "KadroShared/Core/Utils/RegularExpression.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Project/TrackNameDedupe.h"

namespace kadro {

std::string TrackNameCollision::key(std::string_view name) {
    static const RegularExpression widthSuffix(R"(\s*\((?:stereo|mono)\)\s*$)",
                                               RegularExpression::caseInsensitive);
    const std::string stripped = widthSuffix.replacingAll(name, "");
    return UnicodeText::lowerCased(UnicodeText::trimmed(stripped));
}

std::map<std::size_t, std::string> TrackNameCollision::renames(const std::vector<std::string>& incoming,
                                                               const std::set<std::string>& sessionNames) {
    std::set<std::string> sessionKeys;
    for (const auto& name : sessionNames)
        sessionKeys.insert(key(name));
    std::set<std::string> taken = sessionKeys;
    for (const auto& name : incoming)
        taken.insert(key(name));

    std::map<std::size_t, std::string> out;
    for (std::size_t i = 0; i < incoming.size(); ++i) {
        if (!sessionKeys.contains(key(incoming[i]))) continue;
        // A stereo side's suffix stays last, so the renamed sides still pair.
        const auto suffix = TrackNameDedupe::sideSuffix(incoming[i]);
        const auto base = incoming[i].substr(0, incoming[i].size() - suffix.size());
        std::string candidate = base + " (imported)" + std::string(suffix);
        for (long k = 2; taken.contains(key(candidate)); ++k)
            candidate = base + " (imported " + std::to_string(k) + ")" + std::string(suffix);
        taken.insert(key(candidate));
        out.emplace(i, std::move(candidate));
    }
    return out;
}

} // namespace kadro
