#pragma once
// What the panel gives to the desktop: web and mail addresses for the user's browser or mail program,
// and a file shown in its folder. Other schemes never leave the panel.
#include <QUrl>

#include <filesystem>

namespace kadro {

class DesktopHandOff {
public:
    // Only https and mailto addresses; any other is refused with one log line. True when the desktop
    // took the address.
    static bool open(const QUrl& address);
    static bool isAllowed(const QUrl& address);

    // Opens the folder that holds `file`.
    static bool reveal(const std::filesystem::path& file);
};

} // namespace kadro
