/*
 * Writes and reads a CheckEntry as keyed fields; both functions must use the same keys, so change
 * them together. Only explanation and action are written through optional(), yet they are read
 * like the rest.
 */
#include "KadroShared/Core/AAF/CheckEntry.h"

namespace kadro {

void encodeFields(kadro::KeyedEncoder& e, const CheckEntry& c) {
    e("key", c.key);
    e("label", c.label);
    e("value", c.value);
    e("status", c.status);
    e("critical", c.isCritical);
    e.optional("explanation", c.explanation);
    e.optional("action", c.action);
}

void decodeFields(const kadro::KeyedDecoder& d, CheckEntry& c) {
    d.field("key", c.key);
    d.field("label", c.label);
    d.field("value", c.value);
    d.field("status", c.status);
    d.field("critical", c.isCritical);
    d.field("explanation", c.explanation);
    d.field("action", c.action);
}

} // namespace kadro
