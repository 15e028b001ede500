// The timecode counter field, idle and while editing.
#include "Kadro2PanelUI/Components/Timecode/TimecodeCounterField.h"
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"

#include <QApplication>
#include <QTest>

namespace kadro {
namespace {

std::unique_ptr<QWidget> field() {
    return RenderCanvas().add("Start timecode", new TimecodeCounterField("01:00:00:00", {})).take();
}

void typeDigits(QWidget& sheet) {
    auto* box = sheet.findChild<TimecodeCounterField*>();
    QApplication::setActiveWindow(&sheet);
    box->setFocus(Qt::MouseFocusReason);
    pumpEvents(30);
    QTest::keyClicks(box, "1002");
}

const RenderStateGroup states{
    {"timecode-field-idle", field},
    {"timecode-field-editing", field, typeDigits},
};

} // namespace
} // namespace kadro
