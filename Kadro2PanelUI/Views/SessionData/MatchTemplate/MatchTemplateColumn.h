#pragma once
// The track-matching column of the session-data step: a header with the reload button (a spinner while
// the template's tracks load), the hint when they could not be read, and the list of analysed tracks
// grouped by source AAF, each routed through its picker or context menu. All state is the step model's.
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Views/SessionData/SessionDataViewModel.h"

#include <QWidget>

#include <memory>
#include <vector>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace kadro {

class FadeVisibility;
class MatchTemplateRowView;

class MatchTemplateColumn final : public QWidget {
public:
    explicit MatchTemplateColumn(SessionDataViewModel& model, QWidget* parent = nullptr);
    ~MatchTemplateColumn() override;

    // One title of the list header.
    static QLabel* columnTitle(const QString& title);

    QAbstractButton* refreshButton() const { return refreshButton_; }
    QWidget* spinner() const { return spinner_; }
    QLabel* hint() const { return hint_; }
    const std::vector<MatchTemplateRowView*>& rowViews() const { return rowViews_; }
    // The list's widgets in order: group headers, rows, dividers, or the empty note.
    std::vector<QWidget*> listItems() const;

private:
    QWidget* header();
    QWidget* listBox();
    void refresh();
    void rebuildList(const std::vector<MatchTemplateRows::Row>& rows);

    SessionDataViewModel& model_;
    QAbstractButton* refreshButton_ = nullptr;
    QWidget* spinner_ = nullptr;
    QLabel* hint_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    std::vector<MatchTemplateRowView*> rowViews_;
    std::vector<MatchTemplateRows::TrackID> shownIDs_;
    bool listShown_ = false;
    std::unique_ptr<FadeVisibility> spinnerFade_, refreshFade_, hintFade_;
    QueuedRefresh refresh_;
};

} // namespace kadro
