#pragma once
#include "Kadro2PanelUI/Components/Issues/IssueList.h"

#include <QWidget>

class QScrollArea;

namespace kadro {

class ElidedLabel;

// Draws an `IssueList`: header, separator and the rows in a scroll area min(items, 8) × 22 high, on a
// dark rounded plate at most 720 wide.
class IssueListView final : public QWidget {
public:
    explicit IssueListView(IssueList list, QWidget* parent = nullptr);

    QScrollArea& scrollArea() const { return *scroll_; }
    // The three cells of a row (0 is the first item).
    std::vector<ElidedLabel*> cells(int row) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IssueList list_;
    QScrollArea* scroll_;
    QWidget* rows_;
};

} // namespace kadro
