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

} // namespace norvi::protools
