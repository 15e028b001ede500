#include "KadroShared/Models/Jobs/IssueItem.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, IssueItem>& r) {
    f.required("track", r.track);
    f.optional("clip", r.clip);
    f.optional("timecode", r.timecode);
}
KADRO_RECORD_FIELDS(IssueItem);

} // namespace kadro

std::size_t std::hash<kadro::IssueItem>::operator()(const kadro::IssueItem& i) const noexcept {
    return kadro::hashValues(i.track, i.clip, i.timecode);
}
