#include "NorviQuillonKit/QuillonWire/PanelErrorFrame.h"

#include <memory>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

namespace quillon {

namespace {
// The byte length of the longest prefix of whole characters that fits `limit` bytes.
std::size_t wholeCharacterPrefix(const std::string& text, std::size_t limit) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, decltype(&utext_close)> ut(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status), &utext_close);
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) return 0;
    characters->setText(ut.get(), status);
    if (U_FAILURE(status)) return 0;
    // Boundaries of a UTF-8 text are byte offsets.
    std::size_t end = 0;
    for (int32_t next = characters->next(); next != icu::BreakIterator::DONE; next = characters->next()) {
        if (static_cast<std::size_t>(next) > limit) break;
        end = static_cast<std::size_t>(next);
    }
    return end;
}
} // namespace

std::string PanelErrorFrame::bounded(std::string_view message) {
    std::string text;
    text.reserve(message.size());
    for (char c : message)
        if (c != '\0') text.push_back(c);
    if (text.size() <= maximumMessageByteCount) return text;
    text.resize(wholeCharacterPrefix(text, maximumMessageByteCount));
    return text;
}

kadro::Json PanelErrorFrame::toJson() const {
    return {{"code", code_}, {"message", message_}};
}

PanelErrorFrame PanelErrorFrame::fromJson(const kadro::Json& json, const std::string& path) {
    kadro::KeyedDecoder d(json, path);
    return PanelErrorFrame(d.value<std::string>("code", ""), d.value<std::string>("message", ""));
}

} // namespace quillon
