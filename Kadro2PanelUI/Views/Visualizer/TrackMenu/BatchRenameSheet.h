#pragma once
// The sheet that renames several tracks at once: replace text, add text, or a name with a number, with
// a live preview of every current and final name. The final names are the batch rename's proposals,
// kept apart from the other tracks' names and from each other; they are computed afresh on every change
// and on commit.
#include "Kadro2PanelUI/Core/Services/Project/TrackBatchRename.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackActions.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerSheet.h"

#include <functional>
#include <string>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace kadro {

class DialogButtons;
class FormBox;
class FormMenuButton;

class BatchRenameSheet final : public VisualizerSheet {
public:
    enum class Method { replace, add, format };
    using OnRename = std::function<void(const std::vector<std::string>& names)>;

    BatchRenameSheet(TrackActions::BatchRename request, OnRename onRename, std::function<void()> onCancel,
                     QWidget* parent = nullptr);

    // The naming rule that the fields describe, as typed.
    TrackBatchRename::Method rule() const;
    std::vector<std::string> finalNames() const;
    // Whether the final names differ from the current ones anywhere.
    bool isChanged(const std::vector<std::string>& finalNames) const { return finalNames != request_.names; }

    // The Rename button: nothing while no name changes.
    void renameTracks() const;
    // Return in a field: the rename, or the cancel when no name changes.
    void submit() const;

    Method method() const { return method_; }
    void setMethod(Method to);
    FormMenuButton& methodMenu() const { return *methodMenu_; }
    FormBox& fieldsBox() const { return *fields_; }
    QScrollArea& preview() const { return *preview_; }
    DialogButtons& buttons() const { return *buttons_; }

private:
    FormBox* makeFields();
    void showFields();
    void showPreview();
    void changed();
    QWidget* textRow(const QString& label, const QString& placeholder, std::string& text, bool digitsOnly);
    QWidget* placementRow(const QString& label, bool& before, const std::string& after, const std::string& beforeTitle);

    TrackActions::BatchRename request_;
    OnRename onRename_;
    std::function<void()> onCancel_;
    Method method_ = Method::replace;
    std::string find_;
    std::string replacement_;
    std::string addition_;
    bool addBefore_ = false;
    bool counter_ = false;
    std::string customName_;
    std::string startAt_ = "1";
    bool numberBefore_ = false;

    FormMenuButton* methodMenu_ = nullptr;
    QVBoxLayout* fieldsHolder_ = nullptr;
    FormBox* fields_ = nullptr;
    QScrollArea* preview_ = nullptr;
    DialogButtons* buttons_ = nullptr;
};

} // namespace kadro
