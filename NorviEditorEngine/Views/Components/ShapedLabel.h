#pragma once
// A label that keeps its plain text shaped between paints, with QLabel's own pixels. What a kept line
// cannot stand for (rich text, frames, margins, indents, wrapping, mnemonics, selectable text, a right-
// to-left label or style sheets) QLabel paints as usual.
#include "NorviEditorEngine/Views/Ink/ShapedTextCache.h"

#include <QLabel>

namespace norvi::editor {

class ShapedLabel final : public QLabel {
public:
    using QLabel::QLabel;

    // Texts kept shaped (the shown one, and a few it showed before).
    std::size_t keptTexts() const noexcept { return shaped_.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool keepsShape() const;

    ShapedTextCache shaped_{8};
};

} // namespace norvi::editor
