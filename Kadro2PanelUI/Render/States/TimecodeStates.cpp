// The timecode counter field, idle and while editing.
#include "Kadro2PanelUI/Components/Timecode/TimecodeCounterField.h"
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"

#include <QApplication>
#include <QTest>

namespace kadro {
namespace timecode_states {

std::unique_ptr<QWidget> field() {
    return RenderCanvas().add("Start timecode", new TimecodeCounterField("01:00:00:00", {})).take();
}

// A shown window gives the box the focus; idle is the box without it.
void leave(QWidget&) {
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
}

void typeDigits(QWidget& sheet) {
    auto* box = sheet.findChild<TimecodeCounterField*>();
    QApplication::setActiveWindow(&sheet);
    box->setFocus(Qt::MouseFocusReason);
    pumpEvents(30);
    QTest::keyClicks(box, "1002");
}

const RenderStateGroup states{
    {"timecode-field-idle", field, leave},
    {"timecode-field-editing", field, typeDigits},
};

} // namespace timecode_states
} // namespace kadro
