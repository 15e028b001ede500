/*
 * Gives a menu item's title path value equality and a matching hash, so that paths can be compared
 * and used as keys in unordered containers.
 */
#pragma once
// A menu item named by its titles from the menu bar down; printed with " › " between titles.
#include <string>
#include <vector>

namespace kadro {

struct MenuPath {
    std::vector<std::string> components;

    std::string text() const;
    bool operator==(const MenuPath&) const = default;

    static const MenuPath deleteTrack;
    static const MenuPath deleteTrackEllipsis;
    static const MenuPath duplicateTracks;
    static const MenuPath changeTrackWidthToMono;
    static const MenuPath changeTrackWidthToStereo;
    static const MenuPath colorPaletteWindow;
    static const MenuPath linkTrackAndEditSelection;
    static const MenuPath linkTimelineAndEditSelection;
    static const MenuPath videoWindow;
};

} // namespace kadro

template <> struct std::hash<kadro::MenuPath> {
    std::size_t operator()(const kadro::MenuPath& path) const noexcept {
        // The hash starts from the number of titles and folds each one in by position, so the
        // order of titles counts: {"A", "B"} and {"B", "A"} normally differ. Equal paths hash
        // equally.
        std::size_t h = std::hash<std::size_t>()(path.components.size());
        for (const auto& c : path.components)
            h = h * 31 + std::hash<std::string>()(c);
        return h;
    }
};
