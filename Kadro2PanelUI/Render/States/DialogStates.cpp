// Dialog cards: the button lists of the kit, and one card up over its page.
#include "Kadro2PanelUI/Components/Dialog/KadroDialogCardView.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kadro {
namespace dialog_states {

using Role = KadroDialogButton::Role;

// One card's worth of content, held by value so that a list of examples can be built, copied and
// thrown away without touching any widget.
struct Example {
    QString title;
    std::optional<QString> message;
    std::vector<KadroDialogButton> buttons;
};

// The first entry doubles as the card that dialogOverPage shows, so putting another one in front
// changes that state too. The last entry has no buttons at all, which covers a card that offers no
// answer.
std::vector<Example> examples() {
    return {
        {"Save the settings?", "Your changes apply to the next import.",
         {{"Cancel", Role::cancel, false}, {"Discard", Role::destructive, false}, {"Save", Role::standard, true}}},
        {"Stop the analysis?", "The AAF has been read up to 40 %.",
         {{"Keep going", Role::cancel, true}, {"Stop", Role::destructive, false}}},
        {"Nothing to import", std::nullopt, {{"Cancel", Role::cancel, false}}},
        {"Stop the run?", "", {{"Stop", Role::destructive, false}, {"Cancel", Role::cancel, false}}},
        {"Working…", "No answers: Escape closes the card.", {}},
    };
}

// The flag and the card are made on the heap and handed to keepWith on the holder. As locals they
// would go when this function returns, while the view built on the card lives on.
QWidget* cardOf(const Example& example) {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    auto& flag = keepWith(*holder, std::make_shared<PresentationFlag>());
    auto& card = keepWith(*holder, std::make_shared<KadroDialogCard>(example.title, example.message, example.buttons, flag));
    layout->addWidget(new KadroDialogCardView(card), 0, Qt::AlignTop);
    return holder;
}

std::unique_ptr<QWidget> dialogLists() {
    auto sheet = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(sheet.get());
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(16);
    for (const auto& example : examples()) layout->addWidget(cardOf(example), 0, Qt::AlignTop);
    // The sheet has no parent to give it a size, so it takes the size its filled layout asks for;
    // this has to follow the loop.
    sheet->adjustSize();
    return sheet;
}

std::unique_ptr<QWidget> dialogOverPage() {
    auto page = std::make_unique<QWidget>();
    page->resize(420, 320);
    auto* text = new QLabel("The page below the card", page.get());
    text->setFont(PanelFont::of(TextStyle::title3));
    text->move(20, 20);
    auto& flag = keepWith(*page, std::make_shared<PresentationFlag>());
    // A copy is needed here: examples() returns a temporary vector, and a reference to its front
    // would dangle after this line.
    const auto example = examples().front();
    kadroDialog(*page, example.title, flag, example.message, example.buttons);
    flag.set(true);
    return page;
}

const RenderStateGroup states{
    {"dialog-lists", dialogLists},
    {"dialog-over-page", dialogOverPage},
};

} // namespace dialog_states
} // namespace kadro
