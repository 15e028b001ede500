#include "KadroShared/Models/Panel/PanelTemplateReply.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const PanelTemplateReply& r) {
    e("path", r.path);
    e.optional("tracks", r.tracks);
}

void decodeFields(const KeyedDecoder& d, PanelTemplateReply& r) {
    r.path = d.required<std::string>("path");
    r.tracks = d.optional<std::vector<TemplateTrack>>("tracks");
}

} // namespace kadro
