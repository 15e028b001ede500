/*
 * Collects the names and byte order that lane decoding needs from an opened AAF file. The
 * constructor walks from the header and the root to the definition lists, and names turns each
 * list into a lookup table. A part that is absent leaves its table empty and the byte order
 * little-endian.
 */
#include "Morvane/Automation/AAFAutomationDefinitions.h"

#include "Morvane/ObjectModel/AAFPropertyIDs.h"

namespace morvane::AAFAutomationDecoding {

namespace {
// Both bytes are equal, so the mark reads the same in either byte order.
constexpr std::int64_t headerBigEndianMark = 0x4D4D; // "MM"
} // namespace

Definitions::Definitions(const AAFFile& aaf) {
    namespace p = pid;
    if (const auto& header = aaf.header()) {
        bigEndian = header->integer(p::headerByteOrder) == headerBigEndianMark;
        if (const auto dictionary = header->strongRefChild(p::headerDictionary)) {
            parameterNames = names(dictionary->refChildren(p::dictionaryParameterDefinitions),
                                   p::definitionObjectIdentification, p::definitionObjectName);
            interpolationNames = names(dictionary->refChildren(p::dictionaryInterpolationDefinitions),
                                       p::definitionObjectIdentification, p::definitionObjectName);
        }
    }
    // Reached from the root and not the header, so type names load even without a header.
    if (const auto meta = aaf.root().strongRefChild(p::rootMetaDictionary))
        typeNames = names(meta->refChildren(p::metaDictionaryTypeDefinitions),
                          p::metaDefinitionIdentification, p::metaDefinitionName);
}

Definitions::Names Definitions::names(const std::vector<AAFObject>& objects, std::uint16_t idPID,
                                      std::uint16_t namePID) {
    Names out;
    for (const auto& object : objects) {
        const auto id = object.properties().view(idPID);
        if (!id || id->size() < 16) continue;
        const auto nameBytes = object.properties().view(namePID);
        if (!nameBytes || nameBytes->empty()) continue;
        auto name = AAFObject::decodeName(*nameBytes);
        if (!name || name->empty()) continue;
        // Keeps the entry already there. Objects without a usable name were skipped above, so they
        // do not block a later named one with the same identification.
        out.try_emplace(AUID(id->first(16)), std::move(*name));
    }
    return out;
}

} // namespace morvane::AAFAutomationDecoding
