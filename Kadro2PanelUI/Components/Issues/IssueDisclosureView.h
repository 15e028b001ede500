#pragma once
#include "Kadro2PanelUI/Components/Issues/IssueDisclosure.h"
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class QAbstractButton;
class QLabel;

namespace kadro {

class IssueListView;

// Draws an `IssueDisclosure`: the sentence, and when it has items a chevron button that shows or hides
// the issue list below it on the structural spring (at once under Reduce Motion).
class IssueDisclosureView final : public QWidget {
public:
    explicit IssueDisclosureView(IssueDisclosure& model, QWidget* parent = nullptr);

    // Absent when the disclosure has no items.
    QAbstractButton* button() const { return button_; }
    IssueListView* list() const { return list_; }
    // The chevron's angle as drawn (it follows the animation).
    double chevronDegrees() const { return chevronDegrees_; }
    QVariantAnimation& animation() { return animation_; }

private:
    void refresh();
    void step(double progress);

    IssueDisclosure& model_;
    QAbstractButton* button_ = nullptr;
    QPointer<IssueListView> list_;
    double chevronDegrees_ = 0;
    double fromDegrees_ = 0;
    QVariantAnimation animation_;
    QueuedRefresh refresh_;
};

} // namespace kadro
