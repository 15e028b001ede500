/*
 * Turns the raw lists of instruments and general information into numbered entries, normalised
 * forms and the flat automaton over those forms. Builder gathers entries one at a time and must be
 * finished last, since the automaton is built from the complete form list. A form's index is
 * shared by the form list, the owner lists, the category sets and the automaton's patterns, so
 * these grow together.
 */
#include "NorviRenameKit/Internal/KBCompiler.h"

#include "NorviRenameKit/Internal/AhoCorasick.h"
#include "NorviRenameKit/Internal/Normalizer.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <set>
#include <unordered_map>
#include <unordered_set>

namespace norvi::rename {

namespace {

using Entry = KnowledgeBase::Entry;
using EntryKind = KnowledgeBase::EntryKind;
using Option = KnowledgeBase::Option;

// The root locale keeps the result independent of the user's language settings, such as the
// Turkish rule for i.
std::string uppercased(const std::string& text) {
    std::string out;
    icu::UnicodeString::fromUTF8(text).toUpper(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

std::string formOf(const std::string& name) {
    auto normalized = Normalizer::normalizeBytes(name).normalized;
    return std::string(normalized.begin(), normalized.end());
}

// Option and kind of an instrument object; unknown texts count as no option.
std::pair<std::optional<Option>, EntryKind> optionAndKind(const std::optional<std::string>& text) {
    std::optional<Option> option;
    if (text) option = kadro::enumFromText<Option>(*text);
    // An empty option compares unequal to both values, so it gives the plain instrument kind.
    bool categorizable = option == Option::info || option == Option::weak;
    return {option, categorizable ? EntryKind::categorizable : EntryKind::instrument};
}

class Builder {
public:
    void addEntry(Entry entry, const std::vector<std::string>& alternatives) {
        // The id is the entry's position in the table, so it must be taken before the push.
        entry.id = static_cast<std::int32_t>(tables_.entries.size());
        tables_.entries.push_back(entry);
        addForms(entry, alternatives);
    }

    // Moves the tables out of the builder, hence the call on an rvalue; the builder is not to be
    // used afterwards.
    KBCompiler::Tables finish(std::int64_t version) && {
        tables_.version = version;
        tables_.automaton = AhoCorasick(tables_.forms).flattened();
        tables_.formCategoryCount.reserve(categories_.size());
        for (const auto& set : categories_) tables_.formCategoryCount.push_back(static_cast<std::int32_t>(set.size()));
        return std::move(tables_);
    }

    void reserve(std::size_t entries) { tables_.entries.reserve(entries); }

private:
    void addForms(const Entry& entry, const std::vector<std::string>& alternatives) {
        const std::string canonical = formOf(entry.keep);
        std::unordered_set<std::string> seen;
        auto add = [&](const std::string& name) {
            std::string form = formOf(name);
            // Names of one entry that normalise alike count once, so an entry owns a form a single
            // time; empty forms are dropped.
            if (!seen.insert(form).second || form.empty()) return;
            auto [it, isNew] = formIndex_.try_emplace(form, static_cast<std::int32_t>(tables_.forms.size()));
            if (isNew) {
                tables_.forms.push_back(form);
                tables_.patternOwners.emplace_back();
                categories_.emplace_back();
            }
            auto f = static_cast<std::size_t>(it->second);
            // Two entries with the form "abc" share one index and give it two owners; its category
            // count is 2 only if their categories differ.
            tables_.patternOwners[f].push_back({entry.id, form == canonical});
            categories_[f].insert(entry.category);
        };
        add(entry.keep);
        for (const auto& name : alternatives) add(name);
    }

    KBCompiler::Tables tables_;
    std::vector<std::set<std::string>> categories_;
    std::unordered_map<std::string, std::int32_t> formIndex_;
};

} // namespace

KBCompiler::Tables KBCompiler::compile(const RawKnowledgeBase& raw) {
    static const std::vector<std::string> none;
    Builder builder;
    builder.reserve(raw.instruments.size() + raw.generalInfo.size());
    for (const auto& object : raw.instruments) {
        auto [option, kind] = optionAndKind(object.option);
        // Skipped before an id is given, so ids stay without gaps.
        if (!object.keep || object.keep->empty()) continue;
        Entry entry{0, kind, uppercased(object.category), object.instrument, *object.keep, option,
                    object.wholeWord.value_or(false)};
        builder.addEntry(std::move(entry), object.alternatives ? *object.alternatives : none);
    }
    // General entries take the ids after the instruments and carry neither option nor instrument.
    for (const auto& object : raw.generalInfo) {
        if (!object.keep || object.keep->empty()) continue;
        Entry entry{0, EntryKind::generalInfo, uppercased(object.category), std::nullopt, *object.keep,
                    std::nullopt, object.wholeWord.value_or(false)};
        builder.addEntry(std::move(entry), object.alternatives ? *object.alternatives : none);
    }
    return std::move(builder).finish(raw.version);
}

} // namespace norvi::rename
