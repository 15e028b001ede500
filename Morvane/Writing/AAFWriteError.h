#pragma once
#include <cstdint>
#include <exception>
#include <string>

namespace morvane {

// The AAF writer's error: a case with its payload and a description for users.
class AAFWriteError : public std::exception {
public:
    enum class Case { trackIndexOutOfRange, negativeTimecode, unwritable, noComposition, noTimecode };

    static AAFWriteError trackIndexOutOfRange(std::int64_t index, std::int64_t available) {
        return {Case::trackIndexOutOfRange, index, available, {}};
    }
    static AAFWriteError negativeTimecode(std::int64_t old, std::int64_t shift) {
        return {Case::negativeTimecode, old, shift, {}};
    }
    static AAFWriteError unwritable(std::string text) { return {Case::unwritable, 0, 0, std::move(text)}; }
    static AAFWriteError noComposition() { return {Case::noComposition, 0, 0, {}}; }
    static AAFWriteError noTimecode() { return {Case::noTimecode, 0, 0, {}}; }

    Case errorCase() const noexcept { return case_; }
    // index and available, or old and shift.
    std::int64_t first() const noexcept { return first_; }
    std::int64_t second() const noexcept { return second_; }
    // The text of unwritable.
    const std::string& text() const noexcept { return text_; }

    const std::string& errorDescription() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const AAFWriteError& a, const AAFWriteError& b) {
        return a.case_ == b.case_ && a.first_ == b.first_ && a.second_ == b.second_ && a.text_ == b.text_;
    }

private:
    AAFWriteError(Case errorCase, std::int64_t first, std::int64_t second, std::string text);

    Case case_;
    std::int64_t first_ = 0;
    std::int64_t second_ = 0;
    std::string text_;
    std::string description_;
};

} // namespace morvane
