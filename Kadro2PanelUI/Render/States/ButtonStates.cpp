// Call-to-action, chrome, home and next buttons in their styles and states.
#include "Kadro2PanelUI/Components/Buttons/ChromeButton.h"
#include "Kadro2PanelUI/Components/Buttons/KadroCTAButton.h"
#include "Kadro2PanelUI/Components/Buttons/PanelHomeButton.h"
#include "Kadro2PanelUI/Components/Steps/NextButton.h"
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"

#include <QHBoxLayout>

namespace kadro {
namespace button_states {

// Each widget handed in becomes a child of the returned row through its layout, so callers can
// pass fresh `new` pointers straight in. The row itself has no parent until the caller places it.
QWidget* row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (auto* widget : widgets) layout->addWidget(widget);
    return row;
}

// Returns the same pointer with its own type kept, so a button can be built, put in a state and
// listed in one expression. The pressed look comes from setDown, with no mouse event needed.
template <class Button> Button* styled(Button* button, bool enabled, bool pressed) {
    button->setEnabled(enabled);
    button->setDown(pressed);
    return button;
}

QWidget* ctaRow(bool compact) {
    return row({styled(new KadroCTAButton("Import", {true, compact}), true, false),
                styled(new KadroCTAButton("Pressed", {true, compact}), true, true),
                styled(new KadroCTAButton("Disabled", {true, compact}), false, false),
                styled(new KadroCTAButton("Cancel", {false, compact}), true, false),
                styled(new KadroCTAButton("Off", {false, compact}), false, false)});
}

QWidget* homeScreen() {
    auto* screen = row({new PanelHomeButton, styled(new ChromeButton("Chrome"), true, false),
                        styled(new ChromeButton("Pressed"), true, true), styled(new ChromeButton("Disabled"), false, false)});
    // Published on the row that holds the home button, so the row has to be built first. The
    // handler is empty because nothing is clicked in a render.
    PanelHomeButton::publishGoHome(*screen, [] {});
    return screen;
}

// The entry holds a lambda because this constant is built during static initialisation, before a
// QApplication exists, and widgets can't be created without one.
const RenderStateGroup states{
    {"cta-styles",
     [] {
         return RenderCanvas()
             .add("Regular: primary, pressed, disabled, secondary, secondary disabled", ctaRow(false))
             .add("Compact", ctaRow(true))
             .add("Next: enabled, disabled", row({new NextButton("Next", true, {}), new NextButton("Next", false, {})}))
             .add("Home (published) and chrome buttons: plain, pressed, disabled", homeScreen())
             .take();
     }},
};

} // namespace button_states
} // namespace kadro
