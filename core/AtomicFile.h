#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace trend {

// What reading a whole file found. Only a regular file is read: a pipe or a device is never
// opened in a way that could wait for a writer.
struct WholeFile {
    enum class State { Read, Missing, NotRegular, Failed };
    State state = State::Missing;
    std::string bytes;   // Read: the content
    std::string reason;  // Failed: the system's reason ("Permission denied", "not enough memory")
};
WholeFile ReadRegularFile(const std::string& path);

// The whole content of a file; nullopt when it cannot be read (missing, not a regular file, no
// access).
std::optional<std::string> ReadWholeFile(const std::string& path);

// What a write does with a target that exists and is not a regular file.
enum class NonRegularTarget {
    WriteDirectly,  // a device or a pipe (/dev/stdout) is written as it is, never replaced
    Refuse,         // raise WriteError; nothing is opened (files the program keeps for itself)
};

// The one way the program writes a file, so that a failed write never leaves a half-written
// one: write() fills a temporary file of a unique name, created exclusively in the target's
// folder (a file or link planted there is never opened), which is flushed to disk and renamed
// over the target. A link is followed: the file it points to is replaced and the link stays.
// The replaced file keeps its mode. A target that exists and is not a regular file is written
// directly or refused, as nonRegular says.
// path is the program's path text, used in messages. Raises WriteError naming the path and
// the reason; the target is then as it was (a direct write may have written part of it).
// Exceptions of write() other than WriteError pass through, after the temporary is removed.
void WriteThroughTemporaryFile(const std::string& path,
                               const std::function<void(std::FILE*)>& write,
                               NonRegularTarget nonRegular = NonRegularTarget::WriteDirectly);

// The same for bytes; false, with the reason, when it fails.
bool ReplaceFileContents(const std::string& path, std::string_view bytes,
                         std::string* reason = nullptr,
                         NonRegularTarget nonRegular = NonRegularTarget::WriteDirectly);

// The temporary file being written at this moment, for a handler of a signal that ends the
// process: it removes the file with an unlink (async-signal-safe), so that an interrupted
// write leaves nothing behind. Does nothing when no temporary file is being written.
void RemoveTemporaryFileOnSignal();

}  // namespace trend
