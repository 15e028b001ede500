#include "NorviRenameKit/RenameResult.h"

#include <string>

namespace norvi::rename {

std::optional<std::string> RenameResult::topCategory() const {
    if (categories.empty()) return std::nullopt;
    return categories.front();
}

void encodeFields(kadro::KeyedEncoder& e, const RenameResult& r) {
    e("input", r.input);
    e("level", rawValue(r.level));
    e("categories", r.categories);
    e("instruments", r.instruments);
    e("keywords", r.keywords);
    e.optional("cleanedName", r.cleanedName);
    e.optional("name", r.name);
    e("confidence", r.confidence);
    e("categoryScores", r.categoryScores);
    e("matches", r.matches);
    e("isUncertain", r.isUncertain);
}

void decodeFields(const kadro::KeyedDecoder& d, RenameResult& r) {
    r.input = d.required<std::string>("input");
    const auto raw = d.required<std::int64_t>("level");
    const auto level = processingLevel(raw);
    if (!level) d.fail("level", "not a processing level: " + std::to_string(raw));
    r.level = *level;
    r.categories = d.required<std::vector<std::string>>("categories");
    r.instruments = d.required<std::vector<std::string>>("instruments");
    r.keywords = d.required<std::vector<std::string>>("keywords");
    r.cleanedName = d.optional<std::string>("cleanedName");
    r.name = d.optional<std::string>("name");
    r.confidence = d.required<double>("confidence");
    r.categoryScores = d.required<std::map<std::string, double>>("categoryScores");
    r.matches = d.required<std::vector<InstrumentMatch>>("matches");
    r.isUncertain = d.required<bool>("isUncertain");
}

} // namespace norvi::rename
