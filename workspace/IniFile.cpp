/*
 * Reads and writes one key of a profile text, line by line. lineAt splits the text into spans that
 * keep their offsets. parseLine turns a span into a section head, a key line or other text.
 * ProfileValue and WithProfileValue walk those spans. IniFile wraps them: it reads the file whole,
 * decodes its byte-order mark and encodes the new text back in the same encoding.
 */
#include "IniFile.h"

#include <optional>

#include "NameOrder.h"
#include "SetupFileAccess.h"
#include "SetupFileText.h"
#include "TrendErrors.h"
#include "Utf8.h"

namespace trend {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Only spaces and tabs count as blanks. A CR is removed by lineAt, not here.
std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// One line of the text: where it starts, its content without the line end, and where the next
// line starts. LF and CR LF end a line.
struct LineSpan {
    size_t start = 0;
    std::string_view content;
    size_t next = 0;
    bool ended = false;  // by a line end, not by the end of the text
};

// Example: in "a\r\nb", start 0 gives content "a", next 3 and ended true; start 3 gives "b", next
// 5 and ended false. On an empty text, start 0 gives empty content and next 0.
LineSpan lineAt(std::string_view text, size_t start) {
    const size_t end = text.find('\n', start);
    LineSpan line;
    line.start = start;
    line.ended = end != std::string_view::npos;
    line.next = end == std::string_view::npos ? text.size() : end + 1;
    line.content = text.substr(start, (end == std::string_view::npos ? text.size() : end) - start);
    // Only the one CR right before the end is dropped; a CR elsewhere stays in the content.
    if (!line.content.empty() && line.content.back() == '\r') {
        line.content.remove_suffix(1);
    }
    return line;
}

// A parsed line: a section head, a key line, or anything else. Views into the line.
struct ProfileLine {
    enum class Kind { Other, Section, Key } kind = Kind::Other;
    std::string_view name;
    std::string_view value;  // blanks and quotes dropped
};

ProfileLine parseLine(std::string_view raw) {
    ProfileLine parsed;
    const std::string_view line = trimBlanks(BeforeNul(raw));
    if (!line.empty() && line.front() == '[') {
        // A head without ']' still counts as a section, and its name runs to the end of the line.
        // "[ Main ]" gives "Main", "[Main" gives "Main", and text after ']' is ignored.
        const size_t close = line.find(']');
        parsed.kind = ProfileLine::Kind::Section;
        parsed.name = trimBlanks(
            line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return parsed;
    }
    // Only the first '=' splits, so a value may itself contain '='. A line with neither a leading
    // '[' nor an '=' is Other.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return parsed;
    }
    parsed.kind = ProfileLine::Kind::Key;
    parsed.name = trimBlanks(line.substr(0, equals));
    std::string_view value = trimBlanks(line.substr(equals + 1));
    // Only a matching pair is dropped: "abc" in double quotes gives abc, while a double quote
    // closed by a single one stays as it is. The size check stops a lone quote from counting as
    // both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    parsed.value = value;
    return parsed;
}

// The first n characters of a text (a byte that is no UTF-8 counts as one).
std::string_view firstCharacters(std::string_view text, size_t n) {
    size_t at = 0;
    // NextCodePoint moves at past one code point. With n = 2 and "éa", the result is all 3 bytes.
    for (size_t count = 0; count < n && at < text.size(); ++count) {
        NextCodePoint(text, at);
    }
    return text.substr(0, at);
}

}  // namespace

// Every section with this name is searched, because inSection is set again at each head. The first
// matching key wins.
std::string ProfileValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view defaultValue) {
    bool inSection = false;
    for (size_t at = 0; at < text.size();) {
        const LineSpan span = lineAt(text, at);
        // span.next always lies past at, so the loop ends.
        at = span.next;
        const ProfileLine line = parseLine(span.content);
        if (line.kind == ProfileLine::Kind::Section) {
            inSection = SameNameIgnoringCase(line.name, section);
        } else if (inSection && line.kind == ProfileLine::Kind::Key &&
                   SameNameIgnoringCase(line.name, key)) {
            return std::string(firstCharacters(line.value, IniFile::kMaxValueCharacters));
        }
    }
    return std::string(defaultValue);
}

std::string WithProfileValue(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value) {
    // The line end the file uses, from its first ended line.
    const LineSpan first = lineAt(text, 0);
    // "a\r\nb" gives CR LF and "a\nb" gives LF. A text with no line end at all, either one line or
    // empty, gives CR LF.
    const std::string_view lineEnd = first.ended && text.substr(0, first.next).ends_with("\r\n")
                                         ? "\r\n"
                                     : first.ended ? "\n"
                                                   : "\r\n";
    const std::string keyLine = std::string(key) + "=" + std::string(value);

    // The first section of that name, the end of its last non-empty line and the key's line.
    std::optional<LineSpan> sectionLine;
    std::optional<LineSpan> keyLineSpan;
    // lastInSection starts as the head itself, so a key added to an empty section goes right under
    // its head. Blank lines at the end of the section stay after the new key.
    LineSpan lastInSection;
    for (size_t at = 0; at < text.size();) {
        const LineSpan span = lineAt(text, at);
        at = span.next;
        const ProfileLine line = parseLine(span.content);
        if (line.kind == ProfileLine::Kind::Section) {
            if (sectionLine) {
                // The search stops at the next head after the chosen section. Only the first
                // section of that name is looked at, unlike ProfileValue.
                break;
            }
            if (SameNameIgnoringCase(line.name, section)) {
                sectionLine = span;
                lastInSection = span;
            }
            continue;
        }
        if (!sectionLine) {
            continue;
        }
        if (!trimBlanks(span.content).empty()) {
            lastInSection = span;
        }
        if (line.kind == ProfileLine::Kind::Key && SameNameIgnoringCase(line.name, key)) {
            keyLineSpan = span;
            break;
        }
    }

    std::string out;
    out.reserve(text.size() + keyLine.size() + section.size() + 8);
    if (keyLineSpan) {
        // The line keeps its own line end.
        out += text.substr(0, keyLineSpan->start);
        out += keyLine;
        out += text.substr(keyLineSpan->start + keyLineSpan->content.size());
        return out;
    }
    // The new line goes after the section's last non-empty line. When the section is missing, it
    // goes at the end of the text.
    const size_t insertAt = sectionLine ? lastInSection.next : text.size();
    out += text.substr(0, insertAt);
    // Example: "[S]\r\nk=v" with no final line end gets "\r\n" before the new "x=1\r\n". A text
    // ending in a lone CR only gets the LF, which completes CR LF rather than doubling it.
    if (!out.empty() && out.back() != '\n') {
        out += out.back() == '\r' ? std::string_view("\n") : lineEnd;
    }
    if (!sectionLine) {
        out += "[";
        out += section;
        out += "]";
        out += lineEnd;
    }
    out += keyLine;
    out += lineEnd;
    out += text.substr(insertAt);
    return out;
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    std::optional<std::string> bytes = ReadSetupFile(path_);
    // nullopt means there is no file, so the default is returned without parsing.
    if (!bytes) {
        return std::string(defaultValue);
    }
    const SetupFileText file = DecodeSetupFileText(std::move(*bytes));
    return ProfileValue(file.text, section, key, defaultValue);
}

void IniFile::WriteString(std::string_view section, std::string_view key,
                          std::string_view value) const {
    std::optional<std::string> bytes;
    try {
        bytes = ReadSetupFile(path_);
    } catch (const SetupFileError& error) {
        // A file that cannot be read would lose its other lines.
        throw WriteError(error.what());
    }
    SetupFileText file;
    // Without a file, the text is empty, so WithProfileValue writes the section head and the key
    // with CR LF.
    if (bytes) {
        file = DecodeSetupFileText(std::move(*bytes));
    }
    std::string text = WithProfileValue(file.text, section, key, value);
    // The decoded old text is freed before encoding. file is kept only for its encoding.
    file.text.clear();
    file.text.shrink_to_fit();
    WriteSetupFile(path_, EncodeSetupFileText(std::move(text), file.encoding));
}

}  // namespace trend
