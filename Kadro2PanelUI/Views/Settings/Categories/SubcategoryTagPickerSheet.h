#pragma once
// The sheet that chooses which recognition tags land in one subcategory: the category's tags in three
// groups (in this subcategory, in the category's General, in other subcategories) as chips; a chip's
// tap moves its tag in the working copy of the tag homes. "Done" hands the whole copy over, "Cancel"
// nothing.
#include "KadroShared/Models/Settings/CategorySettings.h"

#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QVBoxLayout;

namespace kadro {

class DialogTextButton;
class TagPickerChip;

class SubcategoryTagPickerSheet final : public QWidget {
public:
    using Homes = std::map<std::string, std::string>;
    static constexpr int sheetWidth = 420;

    SubcategoryTagPickerSheet(CategorySettings settings, std::string bucketID, ClipCategory category, Homes homes,
                              std::function<void(const Homes&)> onDone, std::function<void()> onCancel,
                              QWidget* parent = nullptr);

    const Homes& homes() const { return homes_; }
    // Sends `tag` to the subcategory `to` ("" for General).
    void move(const Subcategory& tag, const std::string& to);
    // The section headers shown, in order, and the chips under each.
    std::vector<QString> headers() const;
    std::vector<TagPickerChip*> chips(std::size_t section) const;
    // The placeholder text of a section without chips, or empty.
    QString placeholder(std::size_t section) const;
    DialogTextButton* doneButton() const { return done_; }
    DialogTextButton* cancelButton() const { return cancel_; }
    void done();
    void cancel();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Section {
        QString header;
        std::vector<TagPickerChip*> chips;
        QString placeholder;
    };
    void rebuild();
    QWidget* section(const QString& header, std::vector<TagPickerChip*> chips, const QString& placeholder);

    CategorySettings settings_;
    std::string bucketID_;
    ClipCategory category_;
    Homes homes_;
    std::function<void(const Homes&)> onDone_;
    std::function<void()> onCancel_;
    QVBoxLayout* sections_;
    std::vector<Section> shown_;
    DialogTextButton* done_;
    DialogTextButton* cancel_;
};

} // namespace kadro
