// The web page view loading and failed, the leave confirmation, and the diagnostics export busy and failed.
#include "Kadro2PanelUI/Components/WebPageView.h"
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Root/PanelLeaveConfirmation.h"
#include "Kadro2PanelUI/Views/Settings/PanelDiagnosticsExportButton.h"

#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace kadro {
namespace service_states {

// A loopback port that takes connections and never answers.
struct SilentListener {
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    SilentListener() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(socket, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(socket, 8) != 0 ||
            ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no loopback port for the web page states");
        port = ntohs(address.sin_port);
    }
    ~SilentListener() { ::close(socket); }
};

// A web page in a frame, with the owner's load state written under it (web content itself grabs blank
// offscreen). The server never answers, so the state stays loading until the time-out fails it.
std::unique_ptr<QWidget> webPage(std::chrono::milliseconds timeout) {
    auto sheet = std::make_unique<QWidget>();
    sheet->resize(520, 360);
    const auto& server = keepWith(*sheet, std::make_shared<SilentListener>());
    auto* layout = new QVBoxLayout(sheet.get());
    auto* state = new QLabel("State: loading", sheet.get());
    state->setFont(PanelFont::of(TextStyle::body));
    auto* page = new WebPageView(
        QUrl(QString("http://127.0.0.1:%1/tour").arg(server.port)),
        [state](WebPageView::LoadState s) {
            state->setText(s == WebPageView::LoadState::failed ? "State: failed (the owner shows its failure text)"
                                                                : "State: loaded");
        },
        {}, sheet.get(), timeout);
    page->setMinimumHeight(280);
    layout->addWidget(page, 1);
    layout->addWidget(state);
    return sheet;
}

std::unique_ptr<QWidget> leaveConfirmation() {
    auto page = std::make_unique<QWidget>();
    page->resize(520, 360);
    auto* text = new QLabel("The workflow sheet below the card", page.get());
    text->setFont(PanelFont::of(TextStyle::title3));
    text->move(20, 20);
    auto& flag = keepWith(*page, std::make_shared<PresentationFlag>());
    PanelLeaveConfirmation::present(*page, flag, 12, "Track", [] {});
    flag.set(true);
    return page;
}

// The export button over a model whose collector blocks for a while or fails at once.
std::unique_ptr<QWidget> diagnostics(bool fails) {
    auto model = std::make_shared<DiagnosticsExportModel>(
        [fails](const std::filesystem::path&) -> std::filesystem::path {
            if (fails) throw std::runtime_error("Cannot write into the folder \"/Volumes/Backup\".");
            QThread::sleep(2);
            return "/tmp/none.zip";
        },
        [](const std::filesystem::path&) {});
    auto page = std::make_unique<QWidget>();
    page->resize(fails ? 520 : 360, fails ? 360 : 80);
    auto* layout = new QVBoxLayout(page.get());
    auto* button = new PanelDiagnosticsExportButton(model, page.get());
    button->setFolderChooser([](QWidget*) { return std::filesystem::path("/tmp"); });
    layout->addWidget(button, 0, Qt::AlignTop);
    return page;
}

void pressExport(QWidget& page) {
    page.findChild<PanelDiagnosticsExportButton*>()->button()->click();
    pumpEvents(300);
}

const RenderStateGroup states{
    {"web-page-loading", [] { return webPage(WebPageView::defaultTimeout); }},
    {"web-page-failed", [] { return webPage(std::chrono::milliseconds(1)); }, [](QWidget&) { pumpEvents(1500); }},
    {"leave-confirmation", leaveConfirmation},
    {"diagnostics-busy", [] { return diagnostics(false); }, pressExport},
    {"diagnostics-failed", [] { return diagnostics(true); }, pressExport},
};

} // namespace service_states
} // namespace kadro
