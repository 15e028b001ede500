#include "KadroShared/Models/Splitter/SplitOutput.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const SplitOutput& o) {
    e("id", o.id);
    e("filename", o.filename);
    e("target", o.target);
    e.optional("existingPath", o.existingPath);
    e.optional("folder", o.folder);
    e("categories", o.categories);
    e("importsTemplateTracks", o.importsTemplateTracks);
}

void decodeFields(const KeyedDecoder& d, SplitOutput& o) {
    o.id = d.required<Uuid>("id");
    o.filename = d.required<std::string>("filename");
    o.target = d.required<SplitOutput::Target>("target");
    o.existingPath = d.optional<std::string>("existingPath");
    o.folder = d.optional<std::string>("folder");
    o.categories = d.required<std::set<ClipCategory>>("categories");
    o.importsTemplateTracks = d.required<bool>("importsTemplateTracks");
}

} // namespace kadro
