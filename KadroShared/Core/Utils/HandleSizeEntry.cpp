/*
 * Trims the text, parses it as an integer and gives nothing unless the result lies within the
 * limits, both included.
 */
#include "KadroShared/Core/Utils/HandleSizeEntry.h"

#include "KadroShared/Core/Utils/EntryText.h"

namespace kadro {

std::optional<std::int64_t> HandleSizeEntry::value(std::string_view text) {
    const auto value = EntryText::integer(EntryText::trimmed(text));
    if (!value || *value < 0 || *value > largestMilliseconds) return std::nullopt;
    return value;
}

} // namespace kadro
