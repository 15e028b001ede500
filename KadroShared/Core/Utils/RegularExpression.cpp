/*
 * Runs ICU regular expressions over UTF-8 text. The constructor rewrites the pattern's word
 * boundaries and compiles it once; every matching call then makes a Search, which clones the
 * compiled form, binds it to the text and yields matches. Search::finish turns ICU's positions
 * into byte ranges, and replacingAll and split are built on allMatches. A pattern that does not
 * compile throws, whereas a search that fails is logged and counts as no match.
 */
#include "KadroShared/Core/Utils/RegularExpression.h"

#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"

#include <unicode/uregex.h>
#include <unicode/utext.h>

namespace kadro {
namespace {

constexpr std::string_view kAsciiWord = "[A-Za-z0-9_]";

// `\b` outside character classes becomes a boundary of ASCII word characters.
std::string withAsciiBoundaries(std::string_view pattern) {
    // ICU's own \b also treats letters such as é as word characters. Here they are not, so \bcat
    // matches inside "écat". The replacement consists of lookarounds only and consumes no text.
    const std::string w(kAsciiWord);
    const std::string boundary = "(?:(?<=" + w + ")(?!" + w + ")|(?<!" + w + ")(?=" + w + "))";
    std::string out;
    // ICU sets can nest, as in [a[bc]], so a depth is counted instead of a flag.
    int classDepth = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == 'b' && classDepth == 0) {
                out += boundary;
            } else {
                // Escapes are copied in pairs: an escaped bracket does not change the depth, and
                // in \\b the escaped backslash leaves a plain b.
                out += c;
                out += pattern[i + 1];
            }
            ++i;
            continue;
        }
        if (c == '[') ++classDepth;
        if (c == ']' && classDepth > 0) --classDepth;
        out += c;
    }
    return out;
}

bool gaveUp(UErrorCode status) { return status == U_REGEX_TIME_OUT || status == U_REGEX_STACK_OVERFLOW; }

} // namespace

// One search over one text: a private clone of the compiled pattern bound to the text.
class RegularExpression::Search {
public:
    Search(const RegularExpression& owner, std::string_view text) : owner_(owner), text_(text) {
        UErrorCode status = U_ZERO_ERROR;
        // A URegularExpression carries the state of its current search, so each Search works on
        // its own clone and leaves compiled_ untouched.
        re_ = uregex_clone(owner.compiled_, &status);
        if (U_SUCCESS(status))
            utext_ = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
        if (U_SUCCESS(status)) uregex_setUText(re_, utext_, &status);
        // Bounds backtracking: a pattern that explodes on some text ends with an error status
        // instead of running on.
        if (U_SUCCESS(status)) uregex_setTimeLimit(re_, stepLimit, &status);
        ok_ = U_SUCCESS(status);
        if (!ok_) report(status);
    }
    ~Search() {
        if (re_) uregex_close(re_);
        if (utext_) utext_close(utext_);
    }
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    std::optional<Match> next() {
        if (!ok_) return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        bool found = uregex_findNext(re_, &status);
        return finish(found, status);
    }

    std::optional<Match> whole() {
        if (!ok_) return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        bool found = uregex_matches64(re_, 0, &status);
        return finish(found, status);
    }

private:
    std::optional<Match> finish(bool found, UErrorCode status) {
        if (U_FAILURE(status)) {
            report(status);
            // Ends the search for good: later calls return nothing at once, so allMatches stops
            // and keeps what it has.
            ok_ = false;
            return std::nullopt;
        }
        if (!found) return std::nullopt;
        // The match views the caller's text instead of copying it, so that text must outlive it.
        Match m{text_, {}};
        int32_t groups = uregex_groupCount(re_, &status);
        for (int32_t g = 0; g <= groups && U_SUCCESS(status); ++g) {
            int64_t begin = uregex_start64(re_, g, &status);
            int64_t end = uregex_end64(re_, g, &status);
            // ICU gives -1 for a group that took no part; its slot stays, empty, so group numbers
            // do not shift.
            if (begin < 0 || end < begin) m.ranges.emplace_back();
            else m.ranges.push_back(Match::Range{static_cast<std::size_t>(begin), static_cast<std::size_t>(end)});
        }
        return m;
    }

    void report(UErrorCode status) const {
        std::string what = gaveUp(status) ? "reached its step limit" : std::string("failed: ") + u_errorName(status);
        // Gives the size of the text, not its content, and the pattern as the caller wrote it.
        Log::general().notice("Regular expression " + what + " on a text of " + decimalText(text_.size()) +
                              " bytes; counted as no match (pattern " + owner_.pattern_ + ")");
    }

    const RegularExpression& owner_;
    std::string_view text_;
    URegularExpression* re_ = nullptr;
    UText* utext_ = nullptr;
    bool ok_ = false;
};

std::string_view RegularExpression::Match::group(std::size_t index) const {
    if (index >= ranges.size() || !ranges[index]) return {};
    return text.substr(ranges[index]->begin, ranges[index]->end - ranges[index]->begin);
}

RegularExpression::RegularExpression(std::string_view pattern, unsigned options) : pattern_(pattern) {
    std::string rewritten = withAsciiBoundaries(pattern);
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    uint32_t flags = (options & caseInsensitive) ? UREGEX_CASE_INSENSITIVE : 0;
    compiled_ = uregex_openC(rewritten.c_str(), flags, &where, &status);
    if (U_FAILURE(status))
        throw UnicodeError(UnicodeFailure::invalidPattern,
                           "invalid regular expression \"" + pattern_ + "\": " + u_errorName(status));
}

RegularExpression::~RegularExpression() {
    if (compiled_) uregex_close(compiled_);
}

std::optional<RegularExpression::Match> RegularExpression::firstMatch(std::string_view text) const {
    return Search(*this, text).next();
}

std::vector<RegularExpression::Match> RegularExpression::allMatches(std::string_view text) const {
    Search search(*this, text);
    std::vector<Match> out;
    while (auto m = search.next()) out.push_back(std::move(*m));
    return out;
}

std::optional<RegularExpression::Match> RegularExpression::wholeMatch(std::string_view text) const {
    return Search(*this, text).whole();
}

std::string RegularExpression::replacingAll(std::string_view text, std::string_view replacement) const {
    std::string out;
    std::size_t copied = 0;
    // The replacement goes in literally; a group reference such as $1 is not expanded. If the
    // search gives up partway, the rest of the text is copied unchanged.
    for (const auto& m : allMatches(text)) {
        out.append(text.substr(copied, m.ranges[0]->begin - copied));
        out.append(replacement);
        copied = m.ranges[0]->end;
    }
    out.append(text.substr(copied));
    return out;
}

std::vector<std::string> RegularExpression::split(std::string_view text) const {
    std::vector<std::string> out;
    std::size_t from = 0;
    // Splitting "a,,b" at commas gives "a", "" and "b"; a text without a match comes back whole as
    // the one piece.
    for (const auto& m : allMatches(text)) {
        out.emplace_back(text.substr(from, m.ranges[0]->begin - from));
        from = m.ranges[0]->end;
    }
    out.emplace_back(text.substr(from));
    return out;
}

} // namespace kadro
