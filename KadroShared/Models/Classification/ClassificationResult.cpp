/*
 * Lists the coded fields of a classification result. Only the failure is optional: a failed run
 * still carries a project and verdicts.
 */
#include "KadroShared/Models/Classification/ClassificationResult.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, ClassificationResult>& r) {
    f.optional("failure", r.failure);
    f.required("project", r.project);
    f.required("verdicts", r.verdicts);
    f.required("clipsWithoutModelResult", r.clipsWithoutModelResult);
}
KADRO_RECORD_FIELDS(ClassificationResult);

} // namespace kadro
