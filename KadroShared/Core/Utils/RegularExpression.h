#pragma once
// Regular expressions over ICU, matching UTF-8 text by Unicode scalars.
//
//   static const RegularExpression take(R"(\btake\s*(\d+)\b)", RegularExpression::caseInsensitive);
//   if (auto m = take.firstMatch(name)) use(m->group(1));
//
// `\b` is a boundary between ASCII word characters ([A-Za-z0-9_]) and anything else, so an accented
// letter never stands inside a word; `\s` is Unicode white space; `\z` ends the text. Names come from
// files: a match that runs past the engine's step limit counts as no match and logs one line.
// A compiled expression is immutable and may be shared between threads.
#include "KadroShared/Core/Utils/UnicodeError.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct URegularExpression;

namespace kadro {

class RegularExpression {
public:
    enum Options : unsigned { none = 0, caseInsensitive = 1 };

    // One match: byte ranges into the searched text.
    struct Match {
        struct Range {
            std::size_t begin = 0;
            std::size_t end = 0;
        };
        std::string_view text;                   // the searched text
        std::vector<std::optional<Range>> ranges; // [0] the whole match, then each group; none when a group took no part

        std::string_view matched() const { return group(0); }
        // Empty when the group took no part.
        std::string_view group(std::size_t index) const;
    };

    // Throws UnicodeError (invalidPattern) for a pattern ICU rejects.
    explicit RegularExpression(std::string_view pattern, unsigned options = none);
    ~RegularExpression();
    RegularExpression(const RegularExpression&) = delete;
    RegularExpression& operator=(const RegularExpression&) = delete;

    std::optional<Match> firstMatch(std::string_view text) const;
    bool contains(std::string_view text) const { return firstMatch(text).has_value(); }
    // Matches that do not overlap, in text order.
    std::vector<Match> allMatches(std::string_view text) const;
    // A match of the whole text.
    std::optional<Match> wholeMatch(std::string_view text) const;
    // Every match replaced by `replacement`, taken literally.
    std::string replacingAll(std::string_view text, std::string_view replacement) const;
    // The pieces between matches, empty ones included: "_a_" split at "_" is "", "a", "".
    std::vector<std::string> split(std::string_view text) const;

    // Matching steps allowed for one search, in ICU's time-limit units (about ten thousand steps each).
    static constexpr int stepLimit = 2000;

private:
    class Search;

    std::string pattern_;
    URegularExpression* compiled_ = nullptr;
};

} // namespace kadro
