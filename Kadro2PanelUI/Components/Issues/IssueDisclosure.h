#pragma once
#include "KadroShared/Core/Managers/ObservableObject.h"
#include "KadroShared/Models/Jobs/IssueItem.h"

#include <QColor>
#include <QString>

#include <vector>

namespace kadro {

// A sentence that expands in place into the issue list of the items behind it. Without items it is the
// sentence alone and never expands.
class IssueDisclosure final : public ObservableObject {
public:
    IssueDisclosure(QString text, QColor tint, std::vector<IssueItem> items)
        : text_(std::move(text)), tint_(tint), items_(std::move(items)) {}

    const QString& text() const { return text_; }
    const QColor& tint() const { return tint_; }
    const std::vector<IssueItem>& items() const { return items_; }
    bool isExpanded() const { return isExpanded_; }

    bool canExpand() const { return !items_.empty(); }
    void toggle();

    // The chevron points right when collapsed and down when expanded.
    double chevronDegrees() const { return isExpanded_ ? 90 : 0; }
    QString toolTip() const;
    QString accessibleValue() const;

private:
    QString text_;
    QColor tint_;
    std::vector<IssueItem> items_;
    bool isExpanded_ = false;
};

} // namespace kadro
