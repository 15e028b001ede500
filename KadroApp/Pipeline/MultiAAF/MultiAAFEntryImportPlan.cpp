/*
 * Reads raw track indexes back from their key text and names the plan's fields for coding.
 */
#include "KadroApp/Pipeline/MultiAAF/MultiAAFEntryImportPlan.h"

#include <charconv>

namespace kadro {

// The whole text must be one number within 64 bits: "-3" reads, while "", "12x", "+5" and " 5"
// give none.
std::optional<std::int64_t> MapKey<std::int64_t>::fromKey(const std::string& k) {
    std::int64_t value = 0;
    const char* end = k.data() + k.size();
    auto [ptr, ec] = std::from_chars(k.data(), end, value);
    if (k.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFEntryImportPlan>& r) {
    f.required("trackRenames", r.trackRenames);
    f.required("importNameByOriginalTrack", r.importNameByOriginalTrack);
}
KADRO_RECORD_FIELDS(MultiAAFEntryImportPlan);

} // namespace kadro
