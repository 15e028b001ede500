#include "KadroShared/Models/Panel/PanelSplitRequest.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const PanelSplitRequest& r) {
    e("output", r.output);
    e("sampleRate", r.sampleRate);
}

void decodeFields(const KeyedDecoder& d, PanelSplitRequest& r) {
    r.output = d.required<SplitOutput>("output");
    r.sampleRate = d.required<std::int64_t>("sampleRate");
}

} // namespace kadro
