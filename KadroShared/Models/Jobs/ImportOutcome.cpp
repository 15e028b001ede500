#include "KadroShared/Models/Jobs/ImportOutcome.h"

namespace kadro {

std::vector<std::string> ImportOutcome::warnings() const {
    std::vector<std::string> out;
    out.reserve(warningDetails.size());
    for (const auto& warning : warningDetails) out.push_back(warning.message);
    return out;
}

void encodeFields(KeyedEncoder& e, const ImportOutcome& o) {
    e("progress", o.progress);
    e("warningDetails", o.warningDetails);
}

void decodeFields(const KeyedDecoder& d, ImportOutcome& o) {
    o.progress = d.required<JobProgress>("progress");
    o.warningDetails = d.required<std::vector<ImportWarning>>("warningDetails");
}

} // namespace kadro
