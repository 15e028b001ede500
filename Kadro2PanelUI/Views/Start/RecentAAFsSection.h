#pragma once
// The recently opened AAFs as a sideways row of roomy cards under the heading "Recent", never taller
// than the heading and its 64-point row; a click opens that AAF again.
#include "KadroShared/Models/Settings/RecentAAF.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QHBoxLayout;
class QScrollArea;

namespace kadro {

class ActionCard;

class RecentAAFsSection final : public QWidget {
public:
    static constexpr int rowHeight = 64, cardWidth = 260;
    using Open = std::function<void(const RecentAAF&)>;

    RecentAAFsSection(Open onOpen, QWidget* parent = nullptr);

    // Shows `recents` in order, their ages told against `now` in `timeZone`.
    void setRecents(std::vector<RecentAAF> recents, Date now, const std::string& timeZone = RecentAAF::currentTimeZone());
    // The card's subtitle: the age, " · " and the track count with " tracks".
    static std::string subtitle(const RecentAAF& entry, Date now, const std::string& timeZone);
    std::vector<ActionCard*> cards() const;

private:
    Open onOpen_;
    QScrollArea* scroller_;
    QHBoxLayout* row_;
    std::vector<RecentAAF> recents_;
};

} // namespace kadro
