#pragma once
// The multi-AAF arrangement screen: header, import mode, rate banners, the entry list with drag
// reordering, "Add AAF", and the bottom bar; the reading scrim and the unreadable notice over it. Thin
// over `MultiAAFArrangeScreen`.
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFArrangeScreen.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QVBoxLayout;

namespace kadro {

class MultiAAFEntryRow;
class MultiAAFFrameRateBanner;
class MultiAAFImportModeSelector;
class MultiAAFOverlayFade;
class MultiAAFReadingScrim;
class MultiAAFSampleRateBanner;
class MultiAAFUnreadableNotice;

class MultiAAFArrangeView final : public QWidget {
public:
    // Asks the user for AAF files; none when the choice failed or was cancelled.
    using ChooseFiles = std::function<MultiAAFArrangeModel::Paths(QWidget& parent)>;

    MultiAAFArrangeView(MultiAAFArrangeScreen& screen, ChooseFiles chooseFiles = {}, QWidget* parent = nullptr);
    ~MultiAAFArrangeView() override;

    MultiAAFArrangeScreen& screen() { return screen_; }
    const std::vector<MultiAAFEntryRow*>& rows() const { return rows_; }
    QWidget& list();
    QAbstractButton& nextButton() { return *next_; }
    QAbstractButton& addButton() { return *add_; }
    MultiAAFFrameRateBanner& frameRateBanner() { return *frameRates_; }
    MultiAAFSampleRateBanner& sampleRateBanner() { return *sampleRates_; }
    MultiAAFImportModeSelector& importModeSelector() { return *modes_; }
    MultiAAFReadingScrim& scrim() { return *scrim_; }
    MultiAAFUnreadableNotice& notice() { return *notice_; }
    // The scrim's and the notice's fades on the overlay motion.
    MultiAAFOverlayFade& scrimFade() { return *scrimFade_; }
    MultiAAFOverlayFade& noticeFade() { return *noticeFade_; }
    // Shows the model's state now rather than on the next turn of the event loop.
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class ListPlate;

    QWidget* makeHeader();
    QWidget* makeBottomBar();
    void rebuildRows();
    void leaveInPlace(QWidget& row, double endScale);
    // The entries as the rows now shown were built from.
    std::vector<MultiAAFArrangeEntry> shownEntries() const;
    void placeOverlays();

    MultiAAFArrangeScreen& screen_;
    ChooseFiles chooseFiles_;
    ListPlate* list_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    std::vector<MultiAAFEntryRow*> rows_;
    std::optional<MultiAAFArrangement> shownArrangement_;
    MultiAAFImportModeSelector* modes_ = nullptr;
    MultiAAFFrameRateBanner* frameRates_ = nullptr;
    MultiAAFSampleRateBanner* sampleRates_ = nullptr;
    QWidget* sampleGap_ = nullptr;
    QAbstractButton* add_ = nullptr;
    QAbstractButton* next_ = nullptr;
    MultiAAFReadingScrim* scrim_ = nullptr;
    MultiAAFUnreadableNotice* notice_ = nullptr;
    std::unique_ptr<MultiAAFOverlayFade> scrimFade_;
    std::unique_ptr<MultiAAFOverlayFade> noticeFade_;
    QueuedRefresh refresh_;
};

} // namespace kadro
