/*
 * Packs clips in order of arrival: each joins the open window or closes it and starts the next.
 * Space left in a closed window is not filled later, so clips keep their order across windows.
 */
#include "KadroApp/Classification/Kelvrin/KelvrinSharedWindows.h"

#include "KadroShared/Core/Utils/NumberText.h"

#include <stdexcept>
#include <utility>

namespace kadro {

void KelvrinSharedWindows::add(std::size_t tag, std::span<const float> samples) {
    if (samples.empty() || samples.size() > windowLength_)
        throw std::invalid_argument("a shared window takes 1 to " + decimalText(windowLength_) +
                                    " samples of a clip, not " + decimalText(samples.size()));
    // With a window length of 10, clips of 6 and 5 samples land in two windows.
    if (open_.samples.size() + samples.size() > windowLength_) closed_.push_back(std::exchange(open_, {}));
    if (open_.samples.empty()) open_.samples.reserve(windowLength_);
    // The segment starts at the count before the insert, so it is recorded first.
    open_.segments.push_back({open_.samples.size(), samples.size()});
    open_.tags.push_back(tag);
    open_.samples.insert(open_.samples.end(), samples.begin(), samples.end());
}

std::vector<KelvrinSharedWindows::Window> KelvrinSharedWindows::take(bool all) {
    auto out = std::exchange(closed_, {});
    if (all && !open_.segments.empty()) out.push_back(std::exchange(open_, {}));
    return out;
}

} // namespace kadro
