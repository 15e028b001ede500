#include "NorviRenameKit/Pipeline/HitReconciler.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace norvi::rename {

namespace {

using Option = KnowledgeBase::Option;

std::set<std::string> categoriesOf(const HitList& hits) {
    std::set<std::string> out;
    for (const auto& h : hits)
        if (h->category) out.insert(*h->category);
    return out;
}

void removeByIdentity(HitList& list, const HitRef& hit) {
    list.erase(std::remove(list.begin(), list.end(), hit), list.end());
}

} // namespace

void HitReconciler::dropGeneralWords(HitList& instruments) {
    struct Found {
        std::size_t index = 0;
        bool isMain = false;
    };
    std::map<std::string, Found> table;
    std::set<std::size_t> removal;
    for (std::size_t i = 0; i < instruments.size(); ++i) {
        Hit& hit = *instruments[i];
        if (!hit.category) continue;
        if (*hit.category == "PERCUSSION") hit.category = "DRUMS";
        const std::string& category = *hit.category;
        const auto found = table.find(category);
        if (hit.option == Option::main) {
            if (found != table.end() && !found->second.isMain) removal.insert(i);
            else table[category] = {i, true};
        } else {
            if (found != table.end() && found->second.isMain) removal.insert(found->second.index);
            table[category] = {i, false};
        }
    }
    HitList kept;
    for (std::size_t i = 0; i < instruments.size(); ++i)
        if (!removal.contains(i)) kept.push_back(instruments[i]);
    instruments = std::move(kept);
}

void HitReconciler::checkGeneralParticular(HitList& instruments, HitList& categorizable, HitList& generalInfo) {
    dropGeneralWords(instruments);
    std::set<const Hit*> promoted;
    if (instruments.empty()) {
        const auto distinct = categoriesOf(categorizable);
        const auto weak = std::find_if(categorizable.begin(), categorizable.end(),
                                       [](const HitRef& h) { return h->option == Option::weak; });
        if (weak != categorizable.end() && distinct.size() >= 2) {
            promote(**weak, instruments);
            promoted.insert(weak->get());
        } else {
            for (const auto& h : categorizable) {
                promote(*h, instruments);
                promoted.insert(h.get());
            }
        }
    }
    for (const auto& h : categorizable)
        if (!promoted.contains(h.get())) generalInfo.push_back(h);
    categorizable.clear();
}

void HitReconciler::promote(const Hit& hit, HitList& instruments) {
    auto copy = std::make_shared<Hit>(hit);
    copy->option.reset();
    copy->score = 0;
    instruments.push_back(std::move(copy));
}

void HitReconciler::checkIntersections(HitList& instruments, HitList& generalInfo) {
    if (instruments.size() + generalInfo.size() <= 1) return;
    struct Item {
        HitRef hit;
        bool isInstrument;
    };
    std::vector<Item> items;
    for (const auto& h : instruments) items.push_back({h, true});
    for (const auto& h : generalInfo) items.push_back({h, false});
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.hit->start < b.hit->start; });

    HitList marked;
    const auto mark = [&marked](const HitRef& h) {
        if (std::find(marked.begin(), marked.end(), h) == marked.end()) marked.push_back(h);
    };
    for (std::size_t j = 0; j + 1 < items.size(); ++j) {
        const Item& a = items[j];
        const Item& b = items[j + 1];
        if (!(b.hit->start < a.hit->end)) continue;
        if (a.isInstrument && !b.isInstrument) mark(b.hit);
        else if (!a.isInstrument && b.isInstrument) mark(a.hit);
        else if (b.hit->keyword.size() >= a.hit->keyword.size()) mark(a.hit);
        else mark(b.hit);
    }
    for (const auto& h : marked) {
        removeByIdentity(instruments, h);
        removeByIdentity(generalInfo, h);
    }
}

void HitReconciler::applyStrongInstrument(HitList& instruments, HitList& generalInfo) {
    const auto strong = std::find_if(instruments.begin(), instruments.end(),
                                     [](const HitRef& h) { return h->option == Option::strong; });
    if (strong == instruments.end()) return;
    const HitRef kept = *strong;
    for (const auto& h : instruments)
        if (h != kept) generalInfo.push_back(h);
    instruments = {kept};
}

void HitReconciler::checkSameGroup(HitList& instruments) {
    const auto categories = categoriesOf(instruments);
    if (categories.size() != 1 || instruments.size() < 2) return;
    auto merged = std::make_shared<Hit>();
    merged->entryId = -1;
    merged->category = instruments.front()->category;
    merged->instrument = merged->category;
    for (const auto& h : instruments) {
        if (!merged->keyword.empty()) merged->keyword += ' ';
        merged->keyword += h->keyword;
    }
    merged->formCategoryCount = 1;
    instruments = {merged};
}

} // namespace norvi::rename
