#include "NorviProToolsKit/Messaging/Session/BodyExportSessionInfoAsText.h"

#include "NorviProToolsKit/Envelope/PTSLVocabulary.h"

namespace norvi::protools {

BodyExportSessionInfoAsText::BodyExportSessionInfoAsText(const std::optional<PTSLVersion>& hostVersion)
    : output_type(PTSLVocabulary::exportSessionInfoOutputTypeString(hostVersion)),
      text_as_file_format(PTSLVocabulary::exportSessionInfoTextFormatUTF8(hostVersion)) {
    const auto [field, value] = PTSLVocabulary::exportSessionInfoTimeField(hostVersion);
    if (field == "location_type") location_type = std::string(value);
    if (field == "track_offset_options") track_offset_options = std::string(value);
}

void encodeFields(kadro::KeyedEncoder& e, const BodyExportSessionInfoAsText& b) {
    e("output_type", b.output_type);
    e("include_track_edls", b.include_track_edls);
    e("include_clip_list", b.include_clip_list);
    e("include_file_list", b.include_file_list);
    e("include_markers", b.include_markers);
    e("include_plugin_list", b.include_plugin_list);
    e.optional("location_type", b.location_type);
    e.optional("track_offset_options", b.track_offset_options);
    e("text_as_file_format", b.text_as_file_format);
}

} // namespace norvi::protools
