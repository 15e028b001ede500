/*
 * Works in two passes: the first picks each clip's listed name and counts how often it occurs, the
 * second numbers the names that occur more than once. The result has one name per arrival, in the
 * same order.
 */
#include "StandIns/ProTools/Session/StandInClipNames.h"

#include <map>

namespace standin {

std::vector<std::string> StandInClipNames::listNames(const std::vector<Arrival>& clips) {
    std::vector<std::string> names;
    std::map<std::string, std::size_t> counts;
    for (const auto& c : clips)
        ++counts[names.emplace_back(c.wholeFile ? c.fileName : c.name)];
    std::map<std::string, std::size_t> seen;
    for (auto& n : names) {
        const auto total = counts[n];
        // A name that occurs once stays without a number.
        if (total < 2) continue;
        // `seen` is keyed by the name before its suffix is added, so "A", "B", "A" become "A-01",
        // "B", "A-02".
        auto number = std::to_string(++seen[n]);
        // The width follows the total, so all numbers of one name are equally long: 12 clips give
        // "-01" to "-12", 100 give "-001" to "-100".
        const auto width = std::max<std::size_t>(2, std::to_string(total).size());
        n += "-" + std::string(width - std::min(width, number.size()), '0') + number;
    }
    return names;
}

} // namespace standin
