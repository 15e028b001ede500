/*
 * Maps a cut-off job's request and answer to their keys, one template per record, for whichever
 * visitor is passed in. The two nested records require every member, while the reply's lists that
 * hold them are defaulted, so an entry is either complete or not there.
 */
#include "KadroShared/Models/Panel/PanelCutJob.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelCutJobRequest>& r) {
    f.required("jobID", r.jobID);
    f.required("action", r.action);
}
KADRO_RECORD_FIELDS(PanelCutJobRequest);

template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelCutJobReply::Track>& t) {
    f.required("name", t.name);
    f.required("clips", t.clips);
}
KADRO_RECORD_FIELDS(PanelCutJobReply::Track);

template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelCutJobReply::Doubled>& d) {
    f.required("clip", d.clip);
    f.required("planned", d.planned);
    f.required("other", d.other);
    f.required("start", d.start);
    f.required("end", d.end);
}
KADRO_RECORD_FIELDS(PanelCutJobReply::Doubled);

template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelCutJobReply>& r) {
    // `renamed` and `copies` hold the same type, so only the key tells a renamed track from a
    // template copy.
    f.defaulted("left", r.left);
    f.defaulted("renamed", r.renamed);
    f.defaulted("doubled", r.doubled);
    f.defaulted("copies", r.copies);
    f.defaulted("removed", r.removed);
    f.defaulted("restored", r.restored);
    f.flag("settled", r.settled);
}
KADRO_RECORD_FIELDS(PanelCutJobReply);

} // namespace kadro
