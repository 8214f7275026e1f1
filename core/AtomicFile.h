#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace trend {

// The whole content of a file; nullopt when it cannot be read (missing, not a regular file, no
// access).
std::optional<std::string> ReadWholeFile(const std::string& path);

// The one way the program writes a file, so that a failed write never leaves a half-written
// one: write() fills a temporary file of a unique name, created exclusively in the target's
// folder (a file or link planted there is never opened), which is flushed to disk and renamed
// over the target. A link is followed: the file it points to is replaced and the link stays.
// The replaced file keeps its mode. A target that exists and is not a regular file (a device,
// a pipe, /dev/stdout) is written directly instead, never replaced.
// path is the program's path text, used in messages. Raises WriteError naming the path and
// the reason; the target is then as it was (a direct write may have written part of it).
// Exceptions of write() other than WriteError pass through, after the temporary is removed.
void WriteThroughTemporaryFile(const std::string& path,
                               const std::function<void(std::FILE*)>& write);

// The same for bytes; false, with the reason, when it fails.
bool ReplaceFileContents(const std::string& path, std::string_view bytes,
                         std::string* reason = nullptr);

}  // namespace trend
