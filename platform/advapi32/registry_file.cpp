// REGEDIT4 text files: the whole file is read and checked first, then applied, so that a malformed
// file changes nothing.
#include <standin/advapi32.h>
#include <standin/kernel32.h>
#include <standin/whole_files.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace {

// One parsed value line. An empty name is the key's default value, and `data` holds the exact
// bytes to store.
struct Assignment {
    std::string name;
    DWORD type;
    std::vector<BYTE> data;
};

// One key line with the values below it. An empty path means the hive itself. A key named twice
// gives two sections, applied in file order, so the later value wins.
struct Section {
    HKEY hive;
    std::string path;
    std::vector<Assignment> values;
};

// Carries only the reason; LoadRegistryFile catches it and puts the path and line number in front.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const struct {
    const char* name;
    HKEY hive;
} kHives[] = {
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
};

// The '\r' matters for files with CRLF endings: getline splits at '\n' and leaves it on the line.
std::string Trim(const std::string& text) {
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    // Searching backwards from position 0 can match only there, so the rest of the text is not
    // scanned.
    return text.rfind(prefix, 0) == 0;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Up to `maxDigits` hexadecimal digits, nothing else.
DWORD ParseHex(const std::string& text, size_t maxDigits, const char* what) {
    // The limit also prevents overflow: callers pass at most 8 digits, which fill a DWORD exactly.
    // "2A" gives 2 * 16 + 10 = 42, and "102" as a byte is refused for its length.
    if (text.empty() || text.size() > maxDigits)
        throw Malformed(std::string("bad ") + what + " \"" + text + "\"");
    DWORD value = 0;
    for (char c : text) {
        int digit = HexDigit(c);
        if (digit < 0)
            throw Malformed(std::string("bad ") + what + " \"" + text + "\"");
        value = value * 16 + static_cast<DWORD>(digit);
    }
    return value;
}

// Expects a trimmed line starting with '['. The hive is what precedes the first backslash, or
// everything when there is none, and must match kHives exactly, case included.
Section ParseKeyLine(const std::string& line) {
    if (line.back() != ']')
        throw Malformed("a key line must end with ']'");
    const std::string inner = line.substr(1, line.size() - 2);
    const size_t slash = inner.find('\\');
    const std::string hiveName = inner.substr(0, slash);
    const std::string path = slash == std::string::npos ? std::string() : inner.substr(slash + 1);
    // Empty names are refused here because SplitPath would drop them silently: A\\B in a file
    // would otherwise become the key A\B.
    if (slash != std::string::npos && (path.empty() || path.front() == '\\' || path.back() == '\\' ||
                                       path.find("\\\\") != std::string::npos))
        throw Malformed("empty key name in [" + inner + "]");
    for (const auto& [name, hive] : kHives)
        if (hiveName == name)
            return Section{hive, path, {}};
    throw Malformed("unknown hive \"" + hiveName + "\"");
}

// A quoted string starting at text[at] == '"'; `at` ends after the closing quote.
std::string ParseQuoted(const std::string& text, size_t& at) {
    std::string result;
    for (++at; at < text.size(); ++at) {
        char c = text[at];
        if (c == '"') {
            ++at;
            return result;
        }
        if (c == '\\') {
            if (++at == text.size() || (text[at] != '\\' && text[at] != '"'))
                throw Malformed("a backslash in a string must be written \\\\ (or \\\" for a quote)");
            c = text[at];
        }
        result += c;
    }
    throw Malformed("a string lacks its closing quote");
}

std::vector<BYTE> ParseByteList(const std::string& list) {
    std::vector<BYTE> bytes;
    // "hex:" with nothing after it is a valid value of zero bytes.
    if (Trim(list).empty())
        return bytes;
    std::stringstream items(list);
    for (std::string item; std::getline(items, item, ',');)
        bytes.push_back(static_cast<BYTE>(ParseHex(Trim(item), 2, "byte")));
    // getline yields no item after a final comma, so "01," would pass as one byte without this
    // check; in "01,,02" the empty item already fails in ParseHex.
    if (list.back() == ',')
        throw Malformed("a byte list ends with a comma");
    return bytes;
}

// Turns the text into sections, reading each line once. It serves a single Parse, which moves the
// sections out; the object must outlive a failure so that LineNumber can tell where it happened.
class FileParser {
public:
    explicit FileParser(const std::string& text) {
        std::stringstream stream(text);
        for (std::string line; std::getline(stream, line);)
            lines_.push_back(line);
        // A UTF-8 byte order mark would otherwise make the REGEDIT4 comparison fail.
        if (!lines_.empty() && StartsWith(lines_[0], "\xEF\xBB\xBF"))
            lines_[0].erase(0, 3);
    }

    std::vector<Section> Parse() {
        while (next_ < lines_.size() && Trim(lines_[next_]).empty())
            ++next_;
        current_ = next_;
        if (next_ == lines_.size() || Trim(lines_[next_]) != "REGEDIT4")
            throw Malformed("the file does not start with REGEDIT4");
        for (++next_; next_ < lines_.size();) {
            current_ = next_;
            // next_ moves on before the line is parsed, because ContinuedList takes further lines
            // from there; current_ stays, so errors in a continued list name the line it began on.
            const std::string line = Trim(lines_[next_++]);
            if (line.empty() || line[0] == ';')
                continue;
            if (line[0] == '[')
                sections_.push_back(ParseKeyLine(line));
            else if (line[0] == '"' || line[0] == '@')
                ParseValueLine(line);
            else
                throw Malformed("neither a key, a value nor a comment");
        }
        return std::move(sections_);
    }

    size_t LineNumber() const { return current_ + 1; }

private:
    void ParseValueLine(const std::string& line) {
        if (sections_.empty())
            throw Malformed("a value before the first key");
        Assignment value;
        size_t at = 0;
        if (line[0] == '@')
            at = 1;
        else
            value.name = ParseQuoted(line, at);
        // ParseQuoted left `at` behind the closing quote, so blanks before '=' are skipped here;
        // Trim removes those after it.
        at = line.find_first_not_of(" \t", at);
        if (at == std::string::npos || line[at] != '=')
            throw Malformed("a value name must be followed by '='");
        ParseData(Trim(line.substr(at + 1)), value);
        sections_.back().values.push_back(std::move(value));
    }

    void ParseData(const std::string& data, Assignment& value) {
        if (StartsWith(data, "\"")) {
            size_t at = 0;
            std::string text = ParseQuoted(data, at);
            if (at != data.size())
                throw Malformed("text after a string's closing quote");
            value.type = REG_SZ;
            value.data.assign(text.begin(), text.end());
            value.data.push_back(0);
        } else if (StartsWith(data, "dword:")) {
            DWORD number = ParseHex(data.substr(6), 8, "dword");
            value.type = REG_DWORD;
            // Lowest byte first, whatever the host's byte order: 0x2A becomes 2A 00 00 00.
            for (int shift = 0; shift < 32; shift += 8)
                value.data.push_back(static_cast<BYTE>(number >> shift));
        } else if (StartsWith(data, "hex:")) {
            value.type = REG_BINARY;
            value.data = ParseByteList(ContinuedList(data.substr(4)));
        } else if (StartsWith(data, "hex(")) {
            size_t close = data.find("):");
            if (close == std::string::npos)
                throw Malformed("hex(type) must be followed by ':'");
            // The type is hexadecimal too: "hex(2):" gives 2, REG_EXPAND_SZ, and "hex(10):" gives
            // 16. Empty parentheses fail in ParseHex.
            value.type = ParseHex(data.substr(4, close - 4), 8, "value type");
            value.data = ParseByteList(ContinuedList(data.substr(close + 2)));
        } else {
            throw Malformed("unknown value data \"" + data + "\"");
        }
    }

    // A byte list whose lines end with a backslash goes on on the following line.
    std::string ContinuedList(std::string list) {
        // "01,02,\" followed by "  ff" becomes "01,02,ff". Each line taken advances next_, so
        // Parse does not read it again as a line of its own.
        while (!list.empty() && list.back() == '\\') {
            list.pop_back();
            if (next_ == lines_.size())
                throw Malformed("the file ends inside a continued byte list");
            list += Trim(lines_[next_++]);
        }
        return list;
    }

    std::vector<std::string> lines_;
    std::vector<Section> sections_;
    size_t next_ = 0;
    size_t current_ = 0;
};

void Apply(const std::vector<Section>& sections) {
    for (const Section& section : sections) {
        HKEY key = nullptr;
        // A section without values still creates its key. For an empty path the hive itself comes
        // back, on which the RegCloseKey below does nothing.
        RegCreateKeyExA(section.hive, section.path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr);
        for (const Assignment& value : section.values)
            RegSetValueExA(key, value.name.c_str(), 0, value.type, value.data.data(),
                           static_cast<DWORD>(value.data.size()));
        RegCloseKey(key);
    }
}

// Returns false so that a caller can report and leave in one statement; without an `error` to
// fill, the message goes to stderr.
bool Fail(const std::string& message, std::string* error) {
    if (error)
        *error = message;
    else
        std::fprintf(stderr, "%s\n", message.c_str());
    return false;
}

} // namespace

namespace standin {

bool LoadRegistryFile(const std::string& windowsPath, std::string* error) {
    std::string text;
    if (const FileResult read = ReadWholeFile(ToPosixPath(windowsPath), kLargestRegistryFile, text);
        !read.Ok())
        return Fail(windowsPath + ": the registry file " + read.reason, error);
    // Declared outside the try block because the handler asks it for the line number.
    FileParser parser(std::move(text));
    std::vector<Section> sections;
    try {
        sections = parser.Parse();
    } catch (const Malformed& malformed) {
        return Fail(windowsPath + ":" + std::to_string(parser.LineNumber()) + ": " + malformed.what(), error);
    }
    // Reached only once the whole file has parsed, which is what keeps a malformed one from
    // changing the registry.
    Apply(sections);
    return true;
}

} // namespace standin
