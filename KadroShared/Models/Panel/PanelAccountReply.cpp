#include "KadroShared/Models/Panel/PanelAccountReply.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const PanelAccountReply& r) {
    e.optional("account", r.account);
    e.optional("needsCode", r.needsCode);
    e.optional("page", r.page);
    e.optional("failure", r.failure);
}

void decodeFields(const KeyedDecoder& d, PanelAccountReply& r) {
    r.account = d.optional<PanelAccount>("account");
    r.needsCode = d.optional<bool>("needsCode");
    r.page = d.optional<std::string>("page");
    r.failure = d.optional<std::string>("failure");
}

} // namespace kadro
