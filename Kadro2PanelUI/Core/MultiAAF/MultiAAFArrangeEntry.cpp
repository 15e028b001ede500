#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArrangeEntry.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFArrangeEntry::Metadata>& r) {
    f.required("durationSamples", r.durationSamples);
    f.required("sampleRate", r.sampleRate);
    f.required("frameRate", r.frameRate);
    f.required("trackCount", r.trackCount);
    f.required("clipCount", r.clipCount);
    f.required("sizeBytes", r.sizeBytes);
    f.required("startTimecode", r.startTimecode);
}
KADRO_RECORD_FIELDS(MultiAAFArrangeEntry::Metadata);

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFArrangeEntry>& r) {
    f.required("id", r.id);
    f.required("path", r.path);
    f.required("name", r.name);
    f.required("metadata", r.metadata);
    f.required("startSample", r.startSample);
    f.required("linkMode", r.linkMode);
}
KADRO_RECORD_FIELDS(MultiAAFArrangeEntry);

} // namespace kadro

std::size_t std::hash<kadro::MultiAAFArrangeEntry::Metadata>::operator()(
    const kadro::MultiAAFArrangeEntry::Metadata& m) const noexcept {
    const double frameRate = m.frameRate == 0 ? 0.0 : m.frameRate; // 0 and -0 alike
    return kadro::hashValues(m.durationSamples, m.sampleRate, frameRate, m.trackCount, m.clipCount, m.sizeBytes,
                             m.startTimecode);
}

std::size_t std::hash<kadro::MultiAAFArrangeEntry>::operator()(const kadro::MultiAAFArrangeEntry& e) const noexcept {
    return kadro::hashValues(e.id, e.path, e.name, e.metadata, e.startSample, std::string(kadro::enumText(e.linkMode)));
}
