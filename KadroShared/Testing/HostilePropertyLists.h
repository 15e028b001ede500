#pragma once
// Property lists made to hurt a reader: one that decodes to far more than its size, one nested far
// deeper than any real value, and any other built from raw objects.
#include "KadroShared/Core/Utils/ByteOrder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kadro::testing {

// A binary property list of raw objects (marker and contents each), with one-byte offsets and
// references, object `top` at its top.
inline std::vector<std::uint8_t> binaryPropertyList(const std::vector<std::vector<std::uint8_t>>& objects,
                                                    std::uint8_t top = 0) {
    std::vector<std::uint8_t> out{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint8_t> offsets;
    for (const auto& o : objects) {
        offsets.push_back(static_cast<std::uint8_t>(out.size()));
        out.insert(out.end(), o.begin(), o.end());
    }
    const auto table = static_cast<std::uint8_t>(out.size());
    out.insert(out.end(), offsets.begin(), offsets.end());
    std::vector<std::uint8_t> trailer(32, 0);
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = static_cast<std::uint8_t>(objects.size());
    trailer[23] = top;
    trailer[31] = table;
    out.insert(out.end(), trailer.begin(), trailer.end());
    return out;
}

// A binary property list whose top array refers `references` times to one ASCII text of `length`
// bytes: small on the wire, `references * length` bytes once decoded.
inline std::vector<std::uint8_t> amplifiedBinaryPropertyList(std::uint32_t length, std::uint32_t references) {
    std::vector<std::uint8_t> out{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    const std::uint64_t arrayOffset = out.size();
    out.insert(out.end(), {0xAF, 0x12}); // an array with a 4-byte count
    appendUIntBE(out, references, 4);
    for (std::uint32_t i = 0; i < references; ++i)
        appendUIntBE(out, 1, 2); // two-byte references to object 1
    const std::uint64_t textOffset = out.size();
    out.insert(out.end(), {0x5F, 0x12}); // an ASCII text with a 4-byte length
    appendUIntBE(out, length, 4);
    out.insert(out.end(), length, 'a');
    const std::uint64_t table = out.size();
    appendUIntBE(out, arrayOffset, 4);
    appendUIntBE(out, textOffset, 4);
    out.insert(out.end(), 6, 0);
    out.insert(out.end(), {4, 2}); // offset and reference sizes
    appendUIntBE(out, 2, 8);               // objects
    appendUIntBE(out, 0, 8);               // the top object
    appendUIntBE(out, table, 8);
    return out;
}

// An XML property list of `depth` arrays, each inside the one before, each opened by `open`.
inline std::vector<std::uint8_t> nestedXmlPropertyList(std::size_t depth, const std::string& open = "<array>") {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    for (std::size_t i = 0; i < depth; ++i)
        xml += open;
    for (std::size_t i = 0; i < depth; ++i)
        xml += "</array>";
    xml += "</plist>\n";
    return {xml.begin(), xml.end()};
}

} // namespace kadro::testing
