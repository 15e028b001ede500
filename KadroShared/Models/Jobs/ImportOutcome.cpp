/*
 * Derives the plain warning texts from the detailed warnings and lists the coded fields.
 */
#include "KadroShared/Models/Jobs/ImportOutcome.h"

namespace kadro {

// Builds a new list at each call; repeated messages are kept, so positions match those in
// warningDetails.
std::vector<std::string> ImportOutcome::warnings() const {
    std::vector<std::string> out;
    out.reserve(warningDetails.size());
    for (const auto& warning : warningDetails)
        out.push_back(warning.message);
    return out;
}

template <class Fields> void fields(Fields& f, FieldsOf<Fields, ImportOutcome>& r) {
    f.required("progress", r.progress);
    f.required("warningDetails", r.warningDetails);
}
KADRO_RECORD_FIELDS(ImportOutcome);

} // namespace kadro
