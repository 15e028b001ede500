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
                                                               const std::set<std::string>& sessionNames,
                                                               const std::set<std::string>& templateNames) {
    std::set<std::string> sessionKeys, templateKeys;
    for (const auto& name : templateNames)
        templateKeys.insert(key(name));
    std::set<std::string> userKeys;
    for (const auto& name : sessionNames) {
        sessionKeys.insert(key(name));
        if (!templateNames.contains(name)) userKeys.insert(key(name));
    }
    std::set<std::string> taken = sessionKeys;
    for (const auto& name : incoming)
        taken.insert(key(name));

    std::map<std::size_t, std::string> out;
    for (std::size_t i = 0; i < incoming.size(); ++i) {
        const auto k = key(incoming[i]);
        if (!sessionKeys.contains(k)) continue;
        // A stereo side's suffix stays last, so the renamed sides still pair.
        const auto suffix = std::string(TrackNameDedupe::sideSuffix(incoming[i]));
        const auto base = incoming[i].substr(0, incoming[i].size() - suffix.size());
        std::string candidate;
        if (templateKeys.contains(k) && !userKeys.contains(k)) {
            // Beside a template's track the job makes a numbered name: "MX" beside the "MX" folder is "MX 1".
            candidate = TrackNameDedupe::firstFree(TrackNameDedupe::candidates(base), [&](const std::string& c) {
                            return !taken.contains(key(c + suffix));
                        }) + suffix;
        } else {
            candidate = base + " (imported)" + suffix;
            for (long n = 2; taken.contains(key(candidate)); ++n)
                candidate = base + " (imported " + std::to_string(n) + ")" + suffix;
        }
        taken.insert(key(candidate));
        out.emplace(i, std::move(candidate));
    }
    return out;
}

} // namespace kadro
