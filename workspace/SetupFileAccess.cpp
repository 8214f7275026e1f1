/*
 * Reads and writes the settings and history files only as regular files. Each outcome of a read
 * becomes bytes, nullopt or a SetupFileError. A write of a file that exists but is not regular or
 * not writable is refused before anything is touched, with a WriteError naming the escaped path.
 */
#include "SetupFileAccess.h"

#include <sys/stat.h>
#include <unistd.h>

#include "AtomicFile.h"
#include "MessageText.h"
#include "PlatformPath.h"
#include "TrendErrors.h"

namespace trend {
namespace {

// Whether the user may not write the file: the system says no (a read-only mount, no
// permission), or nobody has write permission, which root would otherwise pass over.
bool readOnly(const std::string& fsPath, const struct stat& info) {
    // access() catches a read-only mount or a missing permission but usually succeeds for root, so
    // the mode test adds a file with no write bit at all, e.g. mode 0444.
    return ::access(fsPath.c_str(), W_OK) != 0 || (info.st_mode & 0222) == 0;
}

}  // namespace

std::string NotRegularText(const std::string& path) {
    return EscapedText(path) + " is not a regular file; it is neither read nor written.";
}

std::string CannotWriteText(const std::string& path) {
    return EscapedText(path) + " に書き込めません.";
}

std::optional<std::string> ReadSetupFile(const std::string& path) {
    WholeFile file = ReadRegularFile(path);
    switch (file.state) {
        case WholeFile::State::Read:
            return std::move(file.bytes);
        case WholeFile::State::Missing:
            return std::nullopt;
        case WholeFile::State::NotRegular:
            throw SetupFileError(NotRegularText(path));
        case WholeFile::State::Failed:
            // Failed leaves the switch for the throw below, which carries the reader's reason.
            break;
    }
    throw SetupFileError(EscapedText(path) + " cannot be read: " + file.reason + ".");
}

void WriteSetupFile(const std::string& path, std::string_view bytes) {
    const std::string fsPath = ToFileSystemPath(path);
    struct stat info {};
    // A missing file skips both checks and is created by the replacement; the checks only guard an
    // existing file.
    if (::stat(fsPath.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            throw WriteError(NotRegularText(path));
        }
        if (readOnly(fsPath, info)) {
            throw WriteError(CannotWriteText(path));
        }
    }
    if (!ReplaceFileContents(path, bytes, nullptr, NonRegularTarget::Refuse)) {
        throw WriteError(CannotWriteText(path));
    }
}

}  // namespace trend
