/*
 * Turns a list of track names into proposed new names by one of three methods, then makes a list
 * of names unique in a separate step. proposed() picks the method from the variant and gives one
 * result per input name, in the same order, so callers can match them by index. Its results may
 * repeat one another or clash with other tracks until uniquified() has gone over them. Nothing is
 * stored between calls.
 */
#include "Kadro2PanelUI/Core/Services/Project/TrackBatchRename.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <fmt/format.h>

#include <charconv>
#include <string_view>
#include <unordered_set>

namespace kadro {
namespace {

// Copies the text between matches and continues after each match, so inserted text is not searched
// again: "aaa" with "aa" replaced by "b" gives "ba". `find` must not be empty, or `from` would
// never advance and the loop would not end.
std::string renameReplacingAll(const std::string& name, const std::string& find, const std::string& with) {
    std::string out;
    std::size_t from = 0;
    for (auto at = name.find(find); at != std::string::npos; at = name.find(find, from)) {
        out.append(name, from, at - from).append(with);
        from = at + find.size();
    }
    return out.append(name, from, std::string::npos);
}

// The trimmed proposal, or the current name when the proposal is blank.
std::string renameTrimmedOr(std::string_view proposal, const std::string& current) {
    const std::string_view trimmed = UnicodeText::trimmed(proposal);
    return trimmed.empty() ? current : std::string(trimmed);
}

std::vector<std::string> renameProposals(const std::vector<std::string>& names,
                                         const TrackBatchRename::Replace& method) {
    // This return keeps an empty search text away from renameReplacingAll().
    if (method.find.empty()) return names;
    std::vector<std::string> out;
    for (const auto& name : names)
        out.push_back(renameTrimmedOr(renameReplacingAll(name, method.find, method.with), name));
    return out;
}

std::vector<std::string> renameProposals(const std::vector<std::string>& names,
                                         const TrackBatchRename::Add& method) {
    // Only a truly empty text is skipped; spaces count as text, and the joined name is not
    // trimmed.
    if (method.text.empty()) return names;
    std::vector<std::string> out;
    for (const auto& name : names)
        out.push_back(method.before ? method.text + name : name + method.text);
    return out;
}

} // namespace

// Accepts a sign and surrounding blanks: " +7 " gives 7 and "-3" gives -3. Empty text, trailing
// characters as in "12a" and values beyond 64 bits give 1.
std::int64_t TrackBatchRename::startNumber(const std::string& startAt) {
    std::string_view text = UnicodeText::trimmed(startAt);
    // std::from_chars takes a minus but no plus, so the plus is removed by hand. The check after
    // it keeps "+-5" from being read as -5.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return 1;
    }
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end) return 1;
    return value;
}

std::vector<std::string> TrackBatchRename::proposed(const std::vector<std::string>& names,
                                                    const Method& method) {
    if (const auto* replace = std::get_if<Replace>(&method)) return renameProposals(names, *replace);
    if (const auto* add = std::get_if<Add>(&method)) return renameProposals(names, *add);

    const auto& format = std::get<Format>(method);
    const std::string base(UnicodeText::trimmed(format.customName));
    const std::int64_t start = startNumber(format.startAt);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& current = names[i];
        // Numbers follow the position in the list, so a name that keeps its current text still
        // uses up its number.
        const auto number = checkedAdd(start, static_cast<std::int64_t>(i));
        if (!number) {
            out.push_back(current);
            continue;
        }
        const std::string& baseName = base.empty() ? current : base;
        // Five is a minimum width that includes the sign: 7 becomes "00007", -3 becomes "-0003",
        // and 123456 keeps all its digits.
        const std::string numberText = format.counter ? fmt::format("{:05}", *number) : decimalText(*number);
        const std::string separator = format.counter ? "" : " ";
        const std::string proposal =
            format.numberBefore ? numberText + separator + baseName : baseName + separator + numberText;
        out.push_back(renameTrimmedOr(proposal, current));
    }
    return out;
}

// Names in `others` count as taken, so a track's own current name listed there would turn an
// unchanged proposal "Vox" into "Vox 2".
std::vector<std::string> TrackBatchRename::uniquified(const std::vector<std::string>& proposed,
                                                      const std::vector<std::string>& others) {
    std::unordered_set<std::string> taken;
    for (const auto& name : others)
        taken.insert(UnicodeText::lowerCased(name));
    std::vector<std::string> out;
    for (const auto& name : proposed) {
        std::string candidate = name;
        // The suffix is added to the proposal itself, not to the last candidate. With "Vox" taken,
        // the proposals "vox" and "VOX" become "vox 2" and "VOX 3": lower case serves only for
        // comparing.
        for (std::int64_t suffix = 2; taken.contains(UnicodeText::lowerCased(candidate)); ++suffix)
            candidate = name + " " + decimalText(suffix);
        taken.insert(UnicodeText::lowerCased(candidate));
        out.push_back(std::move(candidate));
    }
    return out;
}

} // namespace kadro
