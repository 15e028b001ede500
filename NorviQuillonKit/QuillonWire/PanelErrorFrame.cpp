/*
 * Builds, writes and reads the body of an error frame. Direct construction and fromJson both pass
 * through the constructor, so a message that was received is bounded just like one to be sent.
 */
#include "NorviQuillonKit/QuillonWire/PanelErrorFrame.h"

#include "KadroShared/Core/Utils/WholeCharacters.h"

namespace quillon {

std::string PanelErrorFrame::bounded(std::string_view message) {
    return kadro::WholeCharacters::boundedWithoutNUL(std::string(message), maximumMessageByteCount);
}

kadro::Json PanelErrorFrame::toJson() const {
    return {{"code", code_}, {"message", message_}};
}

PanelErrorFrame PanelErrorFrame::fromJson(const kadro::Json& json, const std::string& path) {
    kadro::KeyedDecoder d(json, path);
    return PanelErrorFrame(d.value<std::string>("code", ""), d.value<std::string>("message", ""));
}

} // namespace quillon
