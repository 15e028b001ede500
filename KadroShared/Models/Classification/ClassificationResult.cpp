#include "KadroShared/Models/Classification/ClassificationResult.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const ClassificationResult& r) {
    e.optional("failure", r.failure);
    e("project", r.project);
    e("verdicts", r.verdicts);
    e("clipsWithoutModelResult", r.clipsWithoutModelResult);
}

void decodeFields(const KeyedDecoder& d, ClassificationResult& r) {
    r.failure = d.optional<std::string>("failure");
    r.project = d.required<Project>("project");
    r.verdicts = d.required<VerdictMap>("verdicts");
    r.clipsWithoutModelResult = d.required<std::int64_t>("clipsWithoutModelResult");
}

} // namespace kadro
