#include "KadroShared/Models/Jobs/ImportWarning.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const ImportWarning& w) {
    e("message", w.message);
    e("items", w.items);
}

void decodeFields(const KeyedDecoder& d, ImportWarning& w) {
    w.message = d.required<std::string>("message");
    w.items = d.required<std::vector<IssueItem>>("items");
}

} // namespace kadro
