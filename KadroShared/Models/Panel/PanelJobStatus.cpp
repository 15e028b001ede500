/*
 * Maps the status answer to its keys; a missing "sessionName" alone does not mean that nothing is
 * running.
 */
#include "KadroShared/Models/Panel/PanelJobStatus.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelJobStatus>& s) {
    f.required("isRunning", s.isRunning);
    f.optional("sessionName", s.sessionName);
    f.required("isOrganising", s.isOrganising);
    f.defaulted("cutJobs", s.cutJobs);
}
KADRO_RECORD_FIELDS(PanelJobStatus);

} // namespace kadro
