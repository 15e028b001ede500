/*
 * Names the coded fields of a merge result and its drafts; all are required, so a field added to
 * either struct is carried along only if listed here.
 */
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFMergeResult.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFMergeResult::EntryDraft>& r) {
    f.required("idMap", r.idMap);
    f.required("placements", r.placements);
}
KADRO_RECORD_FIELDS(MultiAAFMergeResult::EntryDraft);

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFMergeResult>& r) {
    f.required("project", r.project);
    f.required("drafts", r.drafts);
    f.required("rebaseBaseSamples", r.rebaseBaseSamples);
}
KADRO_RECORD_FIELDS(MultiAAFMergeResult);

} // namespace kadro
