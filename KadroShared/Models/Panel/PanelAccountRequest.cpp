#include "KadroShared/Models/Panel/PanelAccountRequest.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const PanelAccountRequest& r) {
    e("action", r.action);
    e.optional("email", r.email);
    e.optional("password", r.password);
    e.optional("firstName", r.firstName);
    e.optional("lastName", r.lastName);
    e.optional("code", r.code);
}

void decodeFields(const KeyedDecoder& d, PanelAccountRequest& r) {
    r.action = d.required<PanelAccountRequest::Action>("action");
    r.email = d.optional<std::string>("email");
    r.password = d.optional<std::string>("password");
    r.firstName = d.optional<std::string>("firstName");
    r.lastName = d.optional<std::string>("lastName");
    r.code = d.optional<std::string>("code");
}

} // namespace kadro
