#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

#include <cstdint>
#include <string>

namespace morvane {

enum class AAFWriteFailure { trackIndexOutOfRange, negativeTimecode, unwritable, noComposition, noTimecode };

struct AAFWriteFailureValues {
    std::int64_t first = 0;  // index, or old
    std::int64_t second = 0; // available, or shift
    std::string text{};      // the text of unwritable
    bool operator==(const AAFWriteFailureValues&) const = default;
};

// The AAF writer's error: a case with its payload and a description for users.
class AAFWriteError : public kadro::CodedError<AAFWriteFailure, AAFWriteFailureValues> {
public:
    static AAFWriteError trackIndexOutOfRange(std::int64_t index, std::int64_t available) {
        return AAFWriteError(Case::trackIndexOutOfRange, {.first = index, .second = available});
    }
    static AAFWriteError negativeTimecode(std::int64_t old, std::int64_t shift) {
        return AAFWriteError(Case::negativeTimecode, {.first = old, .second = shift});
    }
    static AAFWriteError unwritable(std::string text) {
        return AAFWriteError(Case::unwritable, {.text = std::move(text)});
    }
    static AAFWriteError noComposition() { return AAFWriteError(Case::noComposition, {}); }
    static AAFWriteError noTimecode() { return AAFWriteError(Case::noTimecode, {}); }

    // index and available, or old and shift.
    std::int64_t first() const noexcept { return payload().first; }
    std::int64_t second() const noexcept { return payload().second; }
    // The text of unwritable.
    const std::string& text() const noexcept { return payload().text; }

    std::string errorDescription() const { return what(); }

private:
    AAFWriteError(Case kind, Payload payload);
};

} // namespace morvane
