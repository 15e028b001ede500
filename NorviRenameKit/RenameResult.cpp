/*
 * Gives a result its first category and one field list that serves both decoding and encoding, so
 * the two directions keep the same keys.
 */
#include "NorviRenameKit/RenameResult.h"

#include <string>

namespace norvi::rename {

std::optional<std::string> RenameResult::topCategory() const {
    if (categories.empty()) return std::nullopt;
    return categories.front();
}

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, RenameResult>& r) {
    f.required("input", r.input);
    // The level travels as its raw number. Decoding checks that number before storing it, and the
    // dereference of level relies on fail not returning for an unknown one.
    if constexpr (Fields::decoding) {
        std::int64_t raw = 0;
        f.required("level", raw);
        const auto level = processingLevel(raw);
        if (!level) f.fail("level", "not a processing level: " + std::to_string(raw));
        r.level = *level;
    } else {
        f.required("level", rawValue(r.level));
    }
    f.required("categories", r.categories);
    f.required("instruments", r.instruments);
    f.required("keywords", r.keywords);
    f.optional("cleanedName", r.cleanedName);
    f.optional("name", r.name);
    f.required("confidence", r.confidence);
    f.required("categoryScores", r.categoryScores);
    f.required("matches", r.matches);
    f.required("isUncertain", r.isUncertain);
}
KADRO_RECORD_FIELDS(RenameResult);

} // namespace norvi::rename
