/*
 * Turns the issue items into display rows and gives the scroll area's height.
 */
#include "Kadro2PanelUI/Components/Issues/IssueList.h"

#include <algorithm>

namespace kadro {
namespace {

QString orDash(const std::optional<std::string>& text) {
    return text ? QString::fromStdString(*text) : QStringLiteral("—");
}

} // namespace

std::vector<IssueList::Row> IssueList::rows() const {
    std::vector<Row> out;
    for (const auto& item : items) out.push_back({QString::fromStdString(item.track), orDash(item.clip), orDash(item.timecode)});
    return out;
}

// Three items give 3 × 22 = 66; from eight on it stays at 176, and no items give 0.
int IssueList::scrollHeight() const { return std::min<int>(int(items.size()), visibleRows) * rowHeight; }

} // namespace kadro
