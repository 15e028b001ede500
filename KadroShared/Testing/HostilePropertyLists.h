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

// A binary property list of raw objects as binaryPropertyList, with four-byte offsets and references
// of `referenceSize` bytes (two unless told), object 0 at its top.
inline std::vector<std::uint8_t> wideBinaryPropertyList(const std::vector<std::vector<std::uint8_t>>& objects,
                                                        std::uint8_t referenceSize = 2) {
    std::vector<std::uint8_t> out{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint64_t> offsets;
    for (const auto& o : objects) {
        offsets.push_back(out.size());
        out.insert(out.end(), o.begin(), o.end());
    }
    const std::uint64_t table = out.size();
    for (const auto offset : offsets) appendUIntBE(out, offset, 4);
    out.insert(out.end(), 6, 0);
    out.insert(out.end(), {4, referenceSize});
    appendUIntBE(out, objects.size(), 8);
    appendUIntBE(out, 0, 8); // the top object
    appendUIntBE(out, table, 8);
    return out;
}

// An array (a wide list's object) of `references` references to object `to`, with a four-byte count.
inline std::vector<std::uint8_t> repeatedReferences(std::uint32_t references, std::uint16_t to) {
    std::vector<std::uint8_t> out{0xAF, 0x12};
    appendUIntBE(out, references, 4);
    for (std::uint32_t i = 0; i < references; ++i) appendUIntBE(out, to, 2);
    return out;
}

// An ASCII text of `length` letters, with a four-byte length.
inline std::vector<std::uint8_t> longText(std::uint32_t length) {
    std::vector<std::uint8_t> out{0x5F, 0x12};
    appendUIntBE(out, length, 4);
    out.insert(out.end(), length, 'a');
    return out;
}

// A binary property list whose top array refers `references` times to one ASCII text of `length`
// bytes: small on the wire, `references * length` bytes once decoded.
inline std::vector<std::uint8_t> amplifiedBinaryPropertyList(std::uint32_t length, std::uint32_t references) {
    return wideBinaryPropertyList({repeatedReferences(references, 1), longText(length)});
}

// The same through dictionary keys: the top array refers `references` times to one dictionary whose
// one key is a text of `length` bytes.
inline std::vector<std::uint8_t> amplifiedKeyBinaryPropertyList(std::uint32_t length, std::uint32_t references) {
    return wideBinaryPropertyList(
        {repeatedReferences(references, 1), {0xD1, 0, 2, 0, 3}, longText(length), {0x51, 'v'}});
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
