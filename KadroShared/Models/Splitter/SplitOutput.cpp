/*
 * Ties each member of a split output to its key; the categories and the template flag are required
 * even when empty or false.
 */
#include "KadroShared/Models/Splitter/SplitOutput.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, SplitOutput>& r) {
    f.required("id", r.id);
    f.required("filename", r.filename);
    f.required("target", r.target);
    f.optional("existingPath", r.existingPath);
    f.optional("folder", r.folder);
    f.required("categories", r.categories);
    f.required("importsTemplateTracks", r.importsTemplateTracks);
}
KADRO_RECORD_FIELDS(SplitOutput);

} // namespace kadro
