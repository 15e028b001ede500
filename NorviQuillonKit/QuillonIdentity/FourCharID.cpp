#include "NorviQuillonKit/QuillonIdentity/FourCharID.h"

#include "KadroShared/Core/Utils/ByteOrder.h"

namespace quillon {

std::optional<FourCharID> FourCharID::make(std::string_view text) {
    if (text.size() != 4) return std::nullopt;
    for (char c : text)
        if (!isPrintable(c)) return std::nullopt;
    return FourCharID(std::array<char, 4>{text[0], text[1], text[2], text[3]});
}

std::uint32_t FourCharID::packed() const {
    return kadro::loadBE<std::uint32_t>(reinterpret_cast<const std::uint8_t*>(chars_.data()));
}

FourCharID FourCharID::fromJson(const kadro::Json& json, const std::string& path) {
    auto text = kadro::decode<std::string>(json, path);
    auto id = make(text);
    if (!id)
        throw kadro::DecodingError(
            path,
            "'" + text + "' is not a four-char code: exactly 4 printable ASCII characters are required");
    return *id;
}

} // namespace quillon
