/*
 * Turns a clip's media URL into a path, percent-decoding file URLs.
 */
#include "KadroApp/Project/ClipMediaPath.h"

#include "Morvane/Extraction/ExternalMedia.h"

namespace kadro {

std::filesystem::path ClipMediaPath::of(std::string_view url) {
    if (!url.starts_with("file://")) return std::filesystem::path(url);
    url.remove_prefix(7);
    // Nine characters go, not ten, keeping the path's leading slash.
    if (url.starts_with("localhost/")) url.remove_prefix(9);
    return morvane::ExternalMedia::percentDecode(url);
}

} // namespace kadro
