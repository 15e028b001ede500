/*
 * Codes a staging track and its action to and from JSON, and hashes both. The action's kind is
 * stored as the member's key rather than as a value, and one table of keys serves both directions
 * so that they agree.
 */
#include "KadroApp/Pipeline/MultiAAF/MultiAAFStagingTrack.h"

#include "KadroShared/Models/Project/Hashing.h"

#include <array>
#include <utility>

namespace kadro {
namespace {

using ActionKind = MultiAAFStagingTrack::Action::Kind;

constexpr std::array<std::pair<ActionKind, const char*>, 3> actionKeys{
    {{ActionKind::move, "move"}, {ActionKind::remove, "delete"}, {ActionKind::keep, "keep"}}};

} // namespace

// A move to "Dialog" becomes {"move": {"to": "Dialog"}}; the other kinds carry an empty object, as
// in {"delete": {}}.
void encodeFields(KeyedEncoder& e, const MultiAAFStagingTrack::Action& a) {
    Json payload = Json::object();
    if (a.kind == ActionKind::move) payload["to"] = a.to;
    for (const auto& [kind, key] : actionKeys)
        if (kind == a.kind) e(key, payload);
}

void decodeFields(const KeyedDecoder& d, MultiAAFStagingTrack::Action& a) {
    int found = 0;
    for (const auto& [kind, key] : actionKeys)
        if (d.json().contains(key)) {
            a.kind = kind;
            ++found;
        }
    // Counting the keys rejects an object with no known action as well as one with two, such as
    // "move" beside "keep". Unknown members are not counted.
    if (found != 1) throw DecodingError(d.path(), "Invalid number of keys found, expected one.");
    if (a.kind != ActionKind::move) return;
    KeyedDecoder payload(d.json().at("move"), d.pathOf("move"));
    a.to = payload.required<std::string>("to");
}

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFStagingTrack>& r) {
    f.required("name", r.name);
    f.required("entryIndex", r.entryIndex);
    f.required("action", r.action);
}
KADRO_RECORD_FIELDS(MultiAAFStagingTrack);

} // namespace kadro

std::size_t std::hash<kadro::MultiAAFStagingTrack::Action>::operator()(
    const kadro::MultiAAFStagingTrack::Action& a) const noexcept {
    return kadro::hashValues(static_cast<int>(a.kind), a.to);
}

KADRO_RECORD_HASH(kadro::MultiAAFStagingTrack);
