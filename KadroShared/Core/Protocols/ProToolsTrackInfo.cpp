#include "KadroShared/Core/Protocols/ProToolsTrackInfo.h"

#include "KadroShared/Core/Utils/UnicodeText.h"

namespace kadro {

bool ProToolsTrackInfo::operator==(const ProToolsTrackInfo& other) const {
    return kind == other.kind && width == other.width && color == other.color && channels == other.channels &&
           UnicodeText::canonicallyEqual(name, other.name) &&
           UnicodeText::canonicallyEqual(parentFolder, other.parentFolder);
}

} // namespace kadro
