#pragma once
// One export of the check report at a time: render, ask where to save, write atomically, and show the
// outcome for a short while. Main thread only; create it in a shared_ptr (an export keeps it).
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportRendering.h"

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Managers/ObservableObject.h"

#include <asio/awaitable.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QFileDialog;

namespace kadro {

class AAFReportExport final : public ObservableObject, public std::enable_shared_from_this<AAFReportExport> {
public:
    enum class State { idle, exporting, saved, failed };
    // The file to write for the suggested file (the report's name in the AAF's folder); none when the
    // user cancelled.
    using Destination = std::function<std::optional<std::filesystem::path>(const std::filesystem::path& suggested)>;
    using Write = std::function<void(const QByteArray& bytes, const std::filesystem::path& to)>;

    AAFReportExport(std::shared_ptr<const AAFReportRendering> renderer, std::shared_ptr<Clock> clock,
                    Destination destination = &askForDestination, Write write = &writeAtomically,
                    Duration revertDelay = std::chrono::seconds(3));

    State state() const { return state_; }

    // Returns at once while an export runs; otherwise ends after the outcome has shown for the delay.
    asio::awaitable<void> exportReport(AAFCheckReport report);

    // The save panel "Save AAF report" for PDF files, open in the suggested file's folder with its name
    // filled in.
    static std::optional<std::filesystem::path> askForDestination(const std::filesystem::path& suggested);
    static void prepareSavePanel(QFileDialog& panel, const std::filesystem::path& suggested);
    static void writeAtomically(const QByteArray& bytes, const std::filesystem::path& to);

private:
    void setState(State state);

    std::shared_ptr<const AAFReportRendering> renderer_;
    std::shared_ptr<Clock> clock_;
    Destination destination_;
    Write write_;
    Duration revertDelay_;
    State state_ = State::idle;
};

} // namespace kadro
