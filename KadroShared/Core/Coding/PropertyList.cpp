/*
 * Converts JSON values to property lists and back. Binary lists go straight to the binary writer
 * and reader; XML goes through a libplist tree, which toNode builds for writing and fromNode walks
 * for reading. Both recurse and stop at the same maxDepth. Before libplist parses XML,
 * checkXmlNesting scans the raw text and rejects deep nesting, because parsing and freeing the
 * tree recurse as well. Errors from toNode carry the key path of the value; those raised while
 * reading leave it empty.
 */
#include "KadroShared/Core/Coding/PropertyList.h"

#include "KadroShared/Core/Coding/BinaryPropertyListReader.h"
#include "KadroShared/Core/Coding/BinaryPropertyListWriter.h"
#include "KadroShared/Core/Utils/UTF8.h"

#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string_view>

namespace kadro::plist {

namespace {

// plist_free releases a node with everything below it, so a child handed to a dict or an array
// must first be released from its own Node, or it would be freed twice.
struct NodeFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Node = std::unique_ptr<void, NodeFree>;

[[noreturn]] void notRepresentable(const std::string& path, const std::string& problem) {
    throw DecodingError(DecodingError::Kind::notRepresentable, path, problem);
}

// libplist keeps texts as C strings: a NUL would cut the text short.
const std::string& checkedText(const std::string& text, const std::string& path) {
    if (text.find('\0') != std::string::npos) notRepresentable(path, "text holds a NUL character");
    if (!UTF8::isValid(text)) notRepresentable(path, "text is not valid UTF-8");
    return text;
}

plist_t dateNode(const Json& value, const std::string& path) {
    const std::int64_t micros = dateFromValue(value, path).microsSinceReference;
    std::int64_t seconds = micros / 1'000'000, fraction = micros % 1'000'000;
    // Division truncates toward zero, so a moment before 2001 can leave a negative fraction;
    // borrowing one second brings it into 0 to 999,999. For -1,500,000 micros, -1 and -500,000
    // become -2 and 500,000.
    if (fraction < 0) --seconds, fraction += 1'000'000;
    // plist_new_date takes 32-bit seconds, about 68 years either side of 2001; without this test
    // the cast below would wrap to another date.
    if (seconds < std::numeric_limits<std::int32_t>::min() || seconds > std::numeric_limits<std::int32_t>::max())
        notRepresentable(path, "date outside the years 1933-2069");
    return plist_new_date(static_cast<std::int32_t>(seconds), static_cast<std::int32_t>(fraction));
}

// Builds the libplist tree for one value, children before they are attached. The path serves error
// messages; depth is 0 at the root, so a value maxDepth levels below it still passes. When a
// nested call throws, each unfinished container is still owned by a Node and frees the items it
// already holds.
Node toNode(const Json& value, const std::string& path, int depth) {
    if (depth > maxDepth) notRepresentable(path, "nesting deeper than " + std::to_string(maxDepth));
    switch (value.type()) {
    case Json::value_t::object: {
        Node dict(plist_new_dict());
        for (const auto& [key, item] : value.items()) {
            const std::string itemPath = childPath(path, key);
            const std::string& checkedKey = checkedText(key, itemPath);
            Node child = toNode(item, itemPath, depth + 1);
            plist_dict_set_item(dict.get(), checkedKey.c_str(), child.release());
        }
        return dict;
    }
    case Json::value_t::array: {
        Node array(plist_new_array());
        for (std::size_t i = 0; i < value.size(); ++i)
            plist_array_append_item(array.get(), toNode(value[i], indexPath(path, i), depth + 1).release());
        return array;
    }
    case Json::value_t::string: return Node(plist_new_string(checkedText(value.get_ref<const std::string&>(), path).c_str()));
    case Json::value_t::boolean: return Node(plist_new_bool(value.get<bool>() ? 1 : 0));
    case Json::value_t::number_integer: // libplist holds integers unsigned; the bits are those of int64
        return Node(plist_new_uint(static_cast<std::uint64_t>(value.get<std::int64_t>())));
    case Json::value_t::number_unsigned: {
        const auto v = value.get<std::uint64_t>();
        // Above this limit the value would share its bits with a negative integer, and fromNode
        // would read it as one.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            notRepresentable(path, "integer above the largest signed 64-bit integer");
        return Node(plist_new_uint(v));
    }
    case Json::value_t::number_float: return Node(plist_new_real(value.get<double>()));
    case Json::value_t::binary: {
        if (isDateValue(value)) return Node(dateNode(value, path));
        const auto& bytes = value.get_binary();
        return Node(plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    case Json::value_t::null: notRepresentable(path, "null has no property-list form");
    case Json::value_t::discarded: break;
    }
    notRepresentable(path, "a discarded JSON value");
}

// ---- reading the libplist tree of an XML property list ----

Json fromNode(plist_t node, int depth) {
    if (depth > maxDepth) throw DecodingError(DecodingError::Kind::malformed, {}, "nesting too deep");
    switch (plist_get_node_type(node)) {
    case PLIST_DICT: {
        Json out = Json::object();
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        // The iterator and each key are the caller's to free; these owners do so even when a
        // nested fromNode throws.
        std::unique_ptr<void, decltype(&std::free)> iterOwner(iter, &std::free);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iter, &key, &item);
            if (!item) break;
            std::unique_ptr<char, decltype(&std::free)> keyOwner(key, &std::free);
            out[key ? key : ""] = fromNode(item, depth + 1);
        }
        return out;
    }
    case PLIST_ARRAY: {
        Json out = Json::array();
        const std::uint32_t n = plist_array_get_size(node);
        for (std::uint32_t i = 0; i < n; ++i) out.push_back(fromNode(plist_array_get_item(node, i), depth + 1));
        return out;
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        std::uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return std::string(text ? text : "", text ? length : 0);
    }
    case PLIST_BOOLEAN: return plist_bool_val_is_true(node) != 0;
    case PLIST_UINT: {
        std::uint64_t v = 0;
        plist_get_uint_val(node, &v);
        // Reverses the cast in toNode: a value with the top bit set is taken as negative, so
        // 18446744073709551615 becomes -1. Smaller values stay unsigned.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(v);
        return v;
    }
    case PLIST_REAL: {
        double v = 0;
        plist_get_real_val(node, &v);
        return v;
    }
    case PLIST_DATE: { // XML dates carry whole seconds
        std::int32_t seconds = 0, micros = 0;
        plist_get_date_val(node, &seconds, &micros);
        return dateValue(Date{static_cast<std::int64_t>(seconds) * 1'000'000 + micros});
    }
    case PLIST_DATA: {
        std::uint64_t length = 0;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(plist_get_data_ptr(node, &length));
        return Json::binary(bytes ? Data(bytes, bytes + length) : Data{});
    }
    case PLIST_UID: throw DecodingError(DecodingError::Kind::unsupportedObject, {}, "UID");
    case PLIST_NONE: break;
    }
    throw DecodingError(DecodingError::Kind::malformed, {}, "unknown node type");
}

// The '>' that ends the tag opening at `at`, or npos. The XML parser reads a '>' or a '<' inside a
// double-quoted value as part of the value, so this does too.
std::size_t tagEnd(std::string_view xml, std::size_t at) {
    // The index passed in is that of the '<'. In a tag such as a b="x>y" the inner '>' falls
    // between quotes and is passed over; a quote left open runs to the end and gives npos.
    bool quoted = false;
    for (std::size_t i = at + 1; i < xml.size(); ++i) {
        if (xml[i] == '"') quoted = !quoted;
        else if (xml[i] == '>' && !quoted) return i;
    }
    return std::string_view::npos;
}

// A tag (the text between '<' and '>') that closes its element at once and has no attributes, such
// as "true/" or "array /". The XML parser opens an element for anything else, "/" or not.
bool isBareEmptyTag(std::string_view tag) {
    if (!tag.ends_with('/')) return false;
    tag.remove_suffix(1);
    // Trimming turns "array " into "array". A blank, quote, '=', '<' or '/' still inside means
    // more than a bare name, so the tag counts as opening; a lone "/" leaves an empty name and
    // counts too.
    const std::string_view name = tag.substr(0, tag.find_last_not_of(" \t\r\n") + 1);
    return !name.empty() && name.find_first_of(" \t\r\n\"'=</") == std::string_view::npos;
}

// Fails when the XML's elements nest deeper than the reader allows, before the XML parser (which
// builds and frees its tree recursively) sees it. Comments, CDATA sections and declarations are
// skipped as a parser skips them; every other tag that opens counts (and so does each '<' inside
// its attributes), and only the close of the innermost open element outside a tag uncounts, so a
// trick can only make the count higher, never hide a level.
void checkXmlNesting(std::string_view xml) {
    constexpr std::size_t limit = maxDepth + 1; // the <plist> element holds the value
    // For an unterminated section this returns the end of the text, so the next find gives npos
    // and the loop ends.
    auto skipPast = [&](std::size_t from, std::string_view end) {
        const std::size_t found = xml.find(end, from);
        return found == std::string_view::npos ? xml.size() : found + end.size();
    };
    auto nameAt = [&](std::size_t from) {
        const std::size_t end = xml.find_first_of(" \t\r\n/>", from);
        return xml.substr(from, (end == std::string_view::npos ? xml.size() : end) - from);
    };
    // Names of the elements still open, innermost last; an empty name stands for a '<' found
    // inside a tag. The views point into the XML text.
    std::vector<std::string_view> open;
    for (std::size_t i = xml.find('<'); i < xml.size(); i = xml.find('<', i)) {
        const std::string_view rest = xml.substr(i);
        if (rest.starts_with("<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
            i = skipPast(i + 2, ">");
        } else if (rest.starts_with("</")) {
            // A close tag that does not match the innermost name is ignored: with a and then b
            // open, closing a leaves both counted.
            if (!open.empty() && open.back() == nameAt(i + 2)) open.pop_back();
            i += 2;
        } else {
            const std::size_t close = tagEnd(xml, i);
            if (close == std::string_view::npos) return; // unfinished: the parser refuses it
            const std::string_view tag = xml.substr(i + 1, close - i - 1);
            if (!isBareEmptyTag(tag)) open.push_back(nameAt(i + 1));
            // These empty names lie above the tag's own name, so its close tag no longer matches
            // and the count stays up.
            open.insert(open.end(), static_cast<std::size_t>(std::count(tag.begin(), tag.end(), '<')), {});
            if (open.size() > limit)
                throw DecodingError(DecodingError::Kind::malformed, {},
                                        "nesting deeper than " + std::to_string(maxDepth));
            i = close + 1;
        }
    }
}

} // namespace

std::vector<std::uint8_t> toBinary(const Json& value) { return BinaryPropertyListWriter::write(value); }

std::string toXml(const Json& value) {
    Node root = toNode(value, "", 0);
    char* buffer = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(root.get(), &buffer, &length);
    if (!buffer) throw DecodingError(DecodingError::Kind::notRepresentable, {}, "the XML writer failed");
    std::string out(buffer, length);
    plist_to_xml_free(buffer);
    return out;
}

Json fromData(const std::uint8_t* bytes, std::size_t size) {
    // Bytes that isBinary turns down are taken for XML, so content of another kind ends at the
    // null root below.
    if (BinaryPropertyListReader::isBinary(bytes, size)) return BinaryPropertyListReader(bytes, size).read();
    if (size == 0) throw DecodingError(DecodingError::Kind::malformed, {}, "no bytes");
    // plist_from_xml takes a 32-bit length; the cast below would cut a larger size and only part
    // of the text would be parsed.
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw DecodingError(DecodingError::Kind::malformed, {}, "XML property list above 4 GiB");
    // Must run before plist_from_xml: the depth test in fromNode comes only after the whole tree
    // has been built.
    checkXmlNesting(std::string_view(reinterpret_cast<const char*>(bytes), size));
    plist_t root = nullptr;
    plist_from_xml(reinterpret_cast<const char*>(bytes), static_cast<std::uint32_t>(size), &root);
    if (!root) throw DecodingError(DecodingError::Kind::malformed, {}, "neither binary nor XML");
    Node owner(root);
    return fromNode(root, 0);
}

Json fromData(const std::vector<std::uint8_t>& bytes) { return fromData(bytes.data(), bytes.size()); }

} // namespace kadro::plist
