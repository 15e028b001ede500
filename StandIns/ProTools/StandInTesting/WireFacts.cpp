/*
 * Turns a Markdown description of the wire into lookup maps, then checks JSON bodies against them
 * in two separate ways. Reading goes through the file once, line by line; the current part and
 * section decide what a table row means, and a result that is too small is refused. The parse
 * check walks the keys a body has and recurses into sub-messages, while the style check walks the
 * fields a message declares, so that it can also see what is absent. Both collect their findings
 * as lines of text with a path to the value instead of stopping at the first.
 */
#include "StandIns/ProTools/StandInTesting/WireFacts.h"

#include "KadroShared/Testing/BuildPaths.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace standin::testing {

namespace {

using nlohmann::json;

// Strips spaces only, not tabs; a cell of nothing but spaces becomes "".
std::string trimmed(const std::string& s) {
    const auto from = s.find_first_not_of(' ');
    if (from == std::string::npos) return {};
    return s.substr(from, s.find_last_not_of(' ') - from + 1);
}

// The cells of a table row, trimmed; none for a line that is no row.
std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells;
    // The bar must be the very last character, so a row with a trailing space yields no cells and
    // is skipped by the reader.
    if (line.size() < 2 || line.front() != '|' || line.back() != '|') return cells;
    std::string cell;
    // Starts after the opening bar, and each later bar closes a cell: "| a | b |" gives "a" and
    // "b". A bar inside a cell would split it and change the cell count, by which the reader tells
    // the tables apart.
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == '|') {
            cells.push_back(trimmed(cell));
            cell.clear();
        } else {
            cell += line[i];
        }
    }
    return cells;
}

std::string unquoted(std::string s) {
    std::erase(s, '`');
    return s;
}

// Tells data rows from header and separator rows, whose cells hold neither sign.
bool isMark(const std::string& s) {
    return s == "✓" || s == "—";
}

// Reads three neighbouring cells, oldest generation first, without a bounds check: callers test
// the row's cell count before they call. Whatever is not a tick counts as absent.
WireFacts::InEach marksOf(const std::vector<std::string>& cells, std::size_t from) {
    return {cells[from] == "✓", cells[from + 1] == "✓", cells[from + 2] == "✓"};
}

// "repeated enum [`TrackType`](#tracktype)", "`bool`", "[`Pagination`](#pagination)", "`enum X`".
WireFacts::Field typed(WireFacts::Field f, std::string type) {
    // Backquotes go first, so the prefix and the patterns below see the same text whether or not
    // the file quotes the type.
    type = unquoted(type);
    if (type.starts_with("repeated ")) {
        f.repeated = true;
        type = type.substr(9);
    }
    static const std::regex named(R"(\[?(\w+)\]?(\(#[\w-]+\))?)");
    // Tested before the plain names, since the general pattern would take the word "enum" itself
    // for a message name.
    if (type.find("enum ") != std::string::npos) {
        f.type = "enum";
        // The last enum named: GetTransportState's values keep one table under two enum names.
        std::smatch m;
        for (auto it = type.cbegin(); std::regex_search(it, type.cend(), m, std::regex(R"(enum \[?(\w+))"));
             it = m.suffix().first)
            f.typeName = m[1];
        // Brings the field under the heading its values are stored by, or the later lookup by type
        // name would find no list.
        if (f.typeName == "TS_TransportState") f.typeName = "TransportState";
        return f;
    }
    // The first word decides: "[Pagination](#pagination)" gives "Pagination", which is no scalar
    // and so names a message. Only a cell without any word character reaches the throw.
    std::smatch m;
    if (std::regex_search(type, m, named)) {
        const std::string word = m[1];
        if (word == "string" || word == "bool" || word == "int32" || word == "int64") {
            f.type = word;
        } else {
            f.type = "message";
            f.typeName = word;
        }
        return f;
    }
    throw std::runtime_error("ptsl-wire.md: a type not understood: " + type);
}

// The whole cell must be the number: "12" gives 12, while "12a", "—" and an empty cell give none.
// The reader relies on this to recognise data rows.
std::optional<int> numberIn(const std::string& cell) {
    int n = 0;
    const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), n);
    if (error != std::errc() || end != cell.data() + cell.size()) return std::nullopt;
    return n;
}

// "`A`, `B` (25.6+)" for a value in the generations `in`.
std::vector<WireFacts::Spelling> spellingsOf(const std::string& cell, WireFacts::InEach in) {
    std::vector<WireFacts::Spelling> out;
    static const std::regex one(R"(`(\w+)`( \((25\.6\+|25\.10)\))?)");
    for (std::sregex_iterator it(cell.begin(), cell.end(), one), end; it != end; ++it) {
        auto g = in;
        // A note can only narrow the generations passed in. With all three set, "`A`, `B` (25.6+)"
        // gives A in all of them and B in the last two; "(25.10)" would leave B in the last alone.
        if ((*it)[3] == "25.6+") g[0] = false;
        if ((*it)[3] == "25.10") g[0] = g[1] = false;
        out.push_back({(*it)[1], g});
    }
    return out;
}

// Where the reader stands in the file. Tables of equal width mean different things in different
// parts, so the cell count alone does not settle how to read a row.
enum class Part { before, bodies, nested, enums, errors, after };

} // namespace

std::filesystem::path WireFacts::file() {
    const auto path = std::filesystem::path(kadro::testing::build::corpusDir).parent_path() / "ptsl-wire.md";
    // With the error code overload, a path that cannot be examined gives the empty path, which the
    // skipping macro tests for, rather than an exception.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) ? path : std::filesystem::path();
}

WireFacts WireFacts::read(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    WireFacts facts;
    Part part = Part::before;
    std::string section, line;
    std::map<std::string, Command> byName;
    static const std::regex commandHeading(R"(^### (\w+) \((\d+)\)$)");
    static const std::regex heading(R"(^#{3,4} (\w+)$)");
    static const std::regex indexName(R"(^\[?(\w+)\]?(\(#[\w-]+\))?$)");
    while (std::getline(in, line)) {
        std::smatch m;
        // The part changes before the line is matched further, so a heading counts for the part it
        // opens. The error part has no heading per table, hence its fixed section name.
        if (line.starts_with("## 1.")) part = Part::bodies;
        else if (line.starts_with("### Nested messages")) part = Part::nested;
        else if (line.starts_with("## 2.")) part = Part::enums;
        else if (line.starts_with("## 3.")) part = Part::errors, section = "CommandErrorType";
        else if (line.starts_with("## 4.")) part = Part::after;
        if (part == Part::bodies && std::regex_match(line, m, commandHeading)) {
            section = m[1];
            auto& c = byName[section];
            // A heading gives the command both bodies; a "No request body" or "No response body"
            // line after it clears the name again.
            c.request = section + ".request";
            c.response = section + ".response";
            // Indexing creates the entry even if no row follows. A body without fields is then a
            // known, empty message, not an unknown one.
            facts.messages_[c.request];
            facts.messages_[c.response];
            continue;
        }
        if ((part == Part::nested || part == Part::enums) && std::regex_match(line, m, heading)) {
            section = m[1];
            if (part == Part::nested) facts.messages_[section];
            else facts.enums_[section];
            continue;
        }
        if (part == Part::bodies && line.starts_with("No request body")) byName[section].request.clear();
        if (part == Part::bodies && line.starts_with("No response body")) byName[section].response.clear();
        const auto cells = cellsOf(line);
        if (cells.empty()) continue;
        // The command index: | [Name](#...) | id | marks | request | response |
        if (cells.size() == 7 && isMark(cells[2]) && numberIn(cells[1]) && std::regex_match(cells[0], m, indexName)) {
            auto& c = byName[m[1]];
            c.name = m[1];
            c.id = *numberIn(cells[1]);
            c.in = marksOf(cells, 2);
            if (cells[5] == "none") c.request.clear();
            if (cells[6] == "none") c.response.clear();
            continue;
        }
        if (part == Part::bodies && cells.size() == 7 && (cells[0] == "request" || cells[0] == "response")) {
            // The type is left blank here and filled in by typed() from its own cell; the marks
            // start at cell 4 because the first cell says which body the row belongs to.
            Field f{unquoted(cells[1]), unquoted(cells[2]), {}, {}, false, marksOf(cells, 4)};
            facts.messages_[section + "." + cells[0]].push_back(typed(f, cells[3]));
        } else if (part == Part::nested && cells.size() == 6 && cells[0].starts_with("`")) {
            Field f{unquoted(cells[0]), unquoted(cells[1]), {}, {}, false, marksOf(cells, 3)};
            facts.messages_[section].push_back(typed(f, cells[2]));
        } else if (part == Part::enums && cells.size() == 4 && (numberIn(cells[0]) || cells[0] == "—")) {
            EnumValue v{{numberIn(cells[0]), numberIn(cells[1]), numberIn(cells[2])}, {}};
            // A value's spellings start from the generations that number it: numbers "—", "3", "3"
            // pass {false, true, true}, which the notes in the cell may narrow further.
            v.spellings = spellingsOf(cells[3], {v.numbers[0].has_value(), v.numbers[1].has_value(),
                                                 v.numbers[2].has_value()});
            facts.enums_[section].push_back(std::move(v));
        } else if (part == Part::errors && cells.size() == 5 && numberIn(cells[0]) && isMark(cells[2])) {
            const auto in = marksOf(cells, 2);
            const auto n = *numberIn(cells[0]);
            // The error table gives one number and three marks, so the number is repeated for each
            // ticked generation to get the same shape as the other enums.
            EnumValue v{{in[0] ? std::optional(n) : std::nullopt, in[1] ? std::optional(n) : std::nullopt,
                         in[2] ? std::optional(n) : std::nullopt},
                        spellingsOf(cells[1], in)};
            facts.enums_["CommandErrorType"].push_back(std::move(v));
        } else if (part == Part::errors && cells.size() == 7 && isMark(cells[4]) && cells[1].starts_with("`")) {
            Field f{unquoted(cells[1]), unquoted(cells[2]), {}, {}, false, marksOf(cells, 4)};
            facts.messages_[cells[0]].push_back(typed(f, cells[3]));
        }
    }
    // The name is set by an index row alone, so a command known only from its heading is dropped
    // here; it would have no id to be stored under.
    for (auto& [name, c] : byName)
        if (c.name == name) facts.commands_[c.id] = c;
    // Rows that fit no branch are passed over silently, so a changed layout would show only as
    // missing facts. This floor turns that into an error at reading time.
    if (facts.commands_.size() < 30 || facts.enums_.size() < 30)
        throw std::runtime_error("ptsl-wire.md: fewer commands or enums than it holds; has its layout changed?");
    return facts;
}

// The pointer leads into this object's map and lasts no longer than the object; an unlisted id
// gives null. The two lookups below work the same way.
const WireFacts::Command* WireFacts::command(int id) const {
    const auto it = commands_.find(id);
    return it == commands_.end() ? nullptr : &it->second;
}

const std::vector<WireFacts::Field>* WireFacts::message(const std::string& name) const {
    const auto it = messages_.find(name);
    return it == messages_.end() ? nullptr : &it->second;
}

const std::vector<WireFacts::EnumValue>* WireFacts::enumeration(const std::string& name) const {
    const auto it = enums_.find(name);
    return it == enums_.end() ? nullptr : &it->second;
}

// Checks one value, or one item of a list, against its field's type. The generation indexes the
// arrays directly, so it must be 0, 1 or 2.
void WireFacts::valueProblems(const json& v, const Field& f, int g, const std::string& path,
                              std::vector<std::string>& out) const {
    const auto bad = [&](const std::string& what) { out.push_back(path + ": " + what + ", got " + v.dump()); };
    const auto integral = [&](bool wide) {
        if (v.is_number_integer()) {
            const auto n = v.get<std::int64_t>();
            if (!wide && (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()))
                bad("a 32-bit integer");
            return;
        }
        // Integers may come as text, as protobuf's JSON form prints 64-bit ones. Any other kind of
        // value leaves the text empty and is reported, as is "12x", where parsing stops early.
        std::int64_t n = 0;
        const auto s = v.is_string() ? v.get<std::string>() : std::string();
        const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
        if (s.empty() || error != std::errc() || end != s.data() + s.size()) bad("an integer");
    };
    if (f.type == "string" && !v.is_string()) bad("text");
    else if (f.type == "bool" && !v.is_boolean()) bad("true or false");
    else if (f.type == "int32") integral(false);
    else if (f.type == "int64") integral(true);
    else if (f.type == "enum") {
        // A number passes without a look at the listed values; only names are tied to a
        // generation.
        if (v.is_number_integer()) return;
        if (!v.is_string()) return bad("an enum name or number");
        const auto* values = enumeration(f.typeName);
        if (!values) return bad("a number (no value of " + f.typeName + " is listed)");
        for (const auto& value : *values)
            for (const auto& s : value.spellings)
                if (s.in[g] && s.name == v.get<std::string>()) return;
        bad(std::string("a value of ") + f.typeName + " in " + generations[g]);
    } else if (f.type == "message") {
        if (!v.is_object()) return bad("an object");
        const auto* fields = message(f.typeName);
        if (!fields) return bad("a message the facts lack: " + f.typeName);
        problemsIn(v, *fields, g, path, out);
    }
}

void WireFacts::problemsIn(const json& object, const std::vector<Field>& fields, int g, const std::string& path,
                           std::vector<std::string>& out) const {
    // Goes by the keys present, so a missing field is no problem here. Either spelling of a field
    // is accepted, but only if the generation has it.
    for (const auto& [key, value] : object.items()) {
        const auto at = path.empty() ? key : path + "." + key;
        const Field* field = nullptr;
        for (const auto& f : fields)
            if (f.in[g] && (f.key == key || f.jsonName == key)) field = &f;
        if (!field) {
            out.push_back(at + ": no such field in " + generations[g]);
            continue;
        }
        // Null stands for an unset field, as in protobuf's JSON mapping. A null inside a list
        // still reaches the value check and is reported.
        if (value.is_null()) continue;
        if (!field->repeated) {
            valueProblems(value, *field, g, at, out);
        } else if (!value.is_array()) {
            out.push_back(at + ": a list, got " + value.dump());
        } else {
            for (const auto& item : value)
                valueProblems(item, *field, g, at + "[]", out);
        }
    }
}

std::vector<std::string> WireFacts::problems(const std::string& text, const std::string& name, int g) const {
    std::vector<std::string> out;
    const bool blank = text.find_first_not_of(" \t\r\n") == std::string::npos;
    if (blank) return out; // no body, or an empty message
    // Parsing without exceptions lets malformed text come back as a finding.
    const auto parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return {"not a JSON object: " + text};
    // A command without a body is checked against an empty field list: "{}" passes, and any key is
    // reported as unknown.
    static const std::vector<Field> none;
    const auto* fields = name.empty() ? &none : message(name);
    if (!fields) return {"no message " + name + " in the facts"};
    problemsIn(parsed, *fields, g, "", out);
    return out;
}

std::vector<std::string> WireFacts::errorProblems(const std::string& text, int g) const {
    return problems(text, "ResponseError", g);
}

namespace {

// Whether a printer that omits defaults would have left this value out. A sub-message never
// counts, even when empty, because its presence carries meaning of its own.
bool isDefaultValue(const json& v, const WireFacts::Field& f, const std::vector<WireFacts::EnumValue>* values, int g) {
    if (f.repeated) return v.is_array() && v.empty();
    if (f.type == "message") return false;
    if (v.is_string() && f.type == "enum" && values) {
        // An enum name is a default when its value is numbered 0 in this generation; a value
        // without a number there does not compare equal to 0.
        for (const auto& value : *values)
            for (const auto& s : value.spellings)
                if (s.name == v.get<std::string>() && value.numbers[g] == 0) return true;
        return false;
    }
    if (f.type == "int64" && v.is_string()) return v.get<std::string>() == "0";
    return v == json("") || v == json(false) || v == json(0);
}

} // namespace

void WireFacts::styleIn(const json& object, const std::vector<Field>& fields, int g, bool printer,
                        const std::string& path, std::vector<std::string>& out) const {
    for (const auto& f : fields) {
        if (!f.in[g]) continue;
        const auto at = path + f.key;
        const auto byKey = object.find(f.key), byJSON = object.find(f.jsonName);
        const auto found = printer ? byJSON : byKey;
        // Fields spelled alike in both styles cannot be wrong here. In the other case a body
        // without the printer style that has only the JSON name gets two findings: the wrong
        // spelling and the field left out.
        if (f.key != f.jsonName && (printer ? byKey : byJSON) != object.end())
            out.push_back(at + ": printed under the other spelling");
        if (found == object.end()) {
            if (!printer && f.type != "message") out.push_back(at + ": left out");
            continue;
        }
        if (printer && isDefaultValue(*found, f, enumeration(f.typeName), g))
            out.push_back(at + ": printed at its default");
        if (f.type != "message") continue;
        const auto* nested = message(f.typeName);
        if (!nested) continue;
        if (f.repeated) {
            for (const auto& item : *found)
                styleIn(item, *nested, g, printer, at + "[].", out);
        } else {
            styleIn(*found, *nested, g, printer, at + ".", out);
        }
    }
}

std::vector<std::string> WireFacts::styleProblems(const std::string& text, const std::string& name, int g,
                                                  bool printer) const {
    std::vector<std::string> out;
    // With no body expected or none sent there is no style to judge; stray content is left to
    // problems().
    if (name.empty() || text.find_first_not_of(" \t\r\n") == std::string::npos) return out;
    const auto parsed = json::parse(text, nullptr, false);
    const auto* fields = message(name);
    if (parsed.is_discarded() || !fields) return {"cannot check the style of " + text};
    styleIn(parsed, *fields, g, printer, "", out);
    return out;
}

} // namespace standin::testing
