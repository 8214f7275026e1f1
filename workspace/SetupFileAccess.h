#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace trend {

// A settings or folder history file that is there but is not read: it is no regular file, or
// reading it failed. The message names the file.
class SetupFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The settings and folder history files are read and written only as regular files: a pipe, a
// device or a folder in their place is never opened for writing nor waited on. A file the user
// may not write (a read-only mount, or no write permission for anyone, which holds for root as
// well) is never replaced.

// The bytes of the file; nullopt when there is none. Raises SetupFileError when the file is
// there and is no regular file or cannot be read (not enough memory included).
std::optional<std::string> ReadSetupFile(const std::string& path);

// Replaces the file with bytes through a temporary file. Raises WriteError when it is no regular
// file, is read-only or cannot be written; the file is then as it was.
void WriteSetupFile(const std::string& path, std::string_view bytes);

// The messages, each naming the file once, escaped.
std::string NotRegularText(const std::string& path);
std::string CannotWriteText(const std::string& path);

}  // namespace trend
