#pragma once
// How the session-info text export is taken apart, for both of its readers: line ends, lines, the
// tab-separated cells of a row, trimming, the white-space-free key of a title line, and integers.
// Each reader chooses its line cutting and its trim; the pieces are the same.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norvi::protools {

class SessionTextReader {
public:
    // What a trim takes off both ends: spaces and tabs only, or all white space, line breaks and U+FEFF.
    enum class Trim { spacesAndTabs, whiteSpace };

    static std::string_view trimmed(std::string_view text, Trim trim);

    // CR LF pairs as line feeds, in one pass over the text's own storage.
    static std::string crlfJoined(std::string text);

    // The parts of `text` between separators into `out`, whose storage is kept.
    static void splitInto(std::string_view text, std::string_view separator,
                          std::vector<std::string_view>& out);
    static std::vector<std::string_view> split(std::string_view text, std::string_view separator);
    // How many bytes lead the text before its first byte outside ASCII.
    static std::size_t asciiLength(std::string_view text);
    // Where `separator` next occurs from `from`, or npos.
    static std::size_t find(std::string_view text, std::string_view separator, std::size_t from = 0);
    // Where the first of two non-empty texts next occurs from `from` (npos when neither does), and whether
    // it is the second; where both start at one place, the first.
    struct Either {
        std::size_t at = std::string_view::npos;
        bool second = false;
    };
    static Either findEither(std::string_view text, std::string_view first, std::string_view second,
                             std::size_t from = 0);
    // How many times the byte occurs in the text.
    static std::size_t count(std::string_view text, char byte);

    // A row's tab-separated cells, each trimmed, into `cells`, whose storage is kept.
    static void cellsInto(std::string_view line, std::vector<std::string_view>& cells, Trim trim);
    static std::vector<std::string_view> cells(std::string_view line, Trim trim);
    // The positions of the line's first tabs, as many as `tabs` holds; how many there are.
    static std::size_t tabsInto(std::string_view line, std::span<std::size_t> tabs);

    // Lines cut at every line-break character (LF, CR, FF, VT, U+0085, U+2028, U+2029).
    static std::vector<std::string_view> lines(std::string_view text);

    // The line without any white space, upper-cased.
    static std::string key(std::string_view line);

    // A line's key cut after `limit` bytes (enough to tell the section titles and the event table's
    // heading, whose keys are short), built on the stack when the line starts in ASCII.
    class LineKey {
    public:
        static constexpr std::size_t limit = 24;
        explicit LineKey(std::string_view line);
        LineKey(const LineKey&) = delete;
        LineKey& operator=(const LineKey&) = delete;
        std::string_view view() const { return view_; }

    private:
        char buffer_[limit + 1]; // the key stops once it is longer than the limit
        std::string fallback_;
        std::string_view view_;
    };

    // The keys of the section titles.
    static constexpr std::string_view onlineFiles = "ONLINEFILESINSESSION";
    static constexpr std::string_view offlineFiles = "OFFLINEFILESINSESSION";
    static constexpr std::string_view onlineClips = "ONLINECLIPSINSESSION";
    static constexpr std::string_view trackListing = "TRACKLISTING";
    static constexpr std::array<std::string_view, 6> sectionKeys = {
        onlineFiles, offlineFiles, onlineClips, trackListing, "PLUG-INSLISTING", "MARKERSLISTING"};
    static bool isSectionKey(std::string_view key);

    // A quick hash of short texts such as clip names, eight bytes at a time; it takes views too.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const;
    };

    // "+" or "-" then decimal digits within the 64-bit range; nothing else reads.
    static std::optional<std::int64_t> integer(std::string_view text);
    // A cell's integer once trimmed: plain digits padded with spaces read without the trim.
    static std::optional<std::int64_t> paddedInteger(std::string_view cell, Trim trim);
    // The same of the line's cell [from, to); a cell of up to sixteen bytes is looked at whole, with the
    // line's bytes around it.
    static std::optional<std::int64_t> paddedInteger(std::string_view line, std::size_t from, std::size_t to,
                                                     Trim trim) {
        std::int64_t value;
        return readPaddedInteger(line, from, to, trim, value) ? std::optional(value) : std::nullopt;
    }
    // The same into `value`, false when the cell holds none: rows read several a line, and an optional
    // handed back through memory costs a stall on every one.
    static bool readPaddedInteger(std::string_view line, std::size_t from, std::size_t to, Trim trim,
                                  std::int64_t& value);
};

} // namespace norvi::protools
