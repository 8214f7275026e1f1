#pragma once

#include <string>
#include <string_view>

namespace trend {

// A profile file of sections and "key=value" lines, read and written by the usual rules:
// section and key names match ignoring case; blanks around a value are dropped, and so is a
// pair of matching quotes around it; a NUL ends a value; a value is read back to at most
// kMaxValueCharacters. Writing replaces one key's line and keeps every other byte of the file;
// a line it adds ends as the file's lines do (CR LF in a new file).
// Values are bytes as the file holds them (paths keep their bytes); a file with a UTF-8 or
// UTF-16 byte-order mark is read and written back in that encoding (SetupFileText).
// Only a regular file is read or written (SetupFileAccess). The file is read whole, and looked
// at through views of that one copy, so that reading costs about its size.
class IniFile {
public:
    static constexpr size_t kMaxValueCharacters = 2047;

    explicit IniFile(std::string path);

    // defaultValue when the file, the section or the key is missing. Raises SetupFileError when
    // the file is there and is no regular file or cannot be read.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // Raises WriteError naming the file when it cannot be written ("<path> に書き込めません.",
    // also for a file that cannot be read, whose other lines would be lost, and for a read-only
    // one) or is no regular file; the file is then unchanged.
    void WriteString(std::string_view section, std::string_view key, std::string_view value) const;

private:
    std::string path_;
};

// The same rules on a file's text (after its mark is taken off): the value, and the text with
// the key's line written.
std::string ProfileValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view defaultValue);
std::string WithProfileValue(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value);

}  // namespace trend
