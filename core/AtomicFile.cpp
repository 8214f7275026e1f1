#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <random>

#include "MessageText.h"
#include "PlatformPath.h"
#include "TrendErrors.h"

namespace trend {

WholeFile ReadRegularFile(const std::string& path) {
    WholeFile file;
    const std::string fsPath = ToFileSystemPath(path);
    const auto failed = [&](int error) {
        file.state = error == ENOENT || error == ENOTDIR ? WholeFile::State::Missing
                                                         : WholeFile::State::Failed;
        file.reason = std::strerror(error);
        return file;
    };
    struct stat info {};
    if (::stat(fsPath.c_str(), &info) != 0) {
        return failed(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        file.state = WholeFile::State::NotRegular;
        return file;
    }
    // Opened without waiting, and looked at again once open: a pipe put in the file's place
    // meanwhile is never waited on.
    const int fd = ::open(fsPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return failed(errno);
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno;
        ::close(fd);
        if (S_ISREG(info.st_mode)) {
            return failed(error);
        }
        file.state = WholeFile::State::NotRegular;
        return file;
    }
    try {
        // The size the file has now; a file that grows meanwhile is read to its end.
        std::string bytes(static_cast<size_t>(info.st_size), '\0');
        size_t filled = 0;
        for (;;) {
            if (filled == bytes.size()) {
                bytes.resize(bytes.size() + 65536);
            }
            const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                const int error = errno;
                ::close(fd);
                return failed(error);
            }
            if (got == 0) {
                break;
            }
            filled += static_cast<size_t>(got);
        }
        bytes.resize(filled);
        file.bytes = std::move(bytes);
    } catch (const std::bad_alloc&) {
        ::close(fd);
        file.state = WholeFile::State::Failed;
        file.reason = "not enough memory to read it";
        return file;
    }
    ::close(fd);
    file.state = WholeFile::State::Read;
    return file;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    WholeFile file = ReadRegularFile(path);
    if (file.state != WholeFile::State::Read) {
        return std::nullopt;
    }
    return std::move(file.bytes);
}

namespace {

// A failed write: the message names the path, reason is the system's reason alone.
class WriteFailure : public WriteError {
public:
    WriteFailure(const std::string& message, std::string reason)
        : WriteError(message), reason_(std::move(reason)) {}
    const std::string& reason() const { return reason_; }

private:
    std::string reason_;
};

[[noreturn]] void fail(const std::string& what, const std::string& path, std::string reason) {
    throw WriteFailure(what + " " + EscapedText(path) + ": " + reason, reason);
}

// The file a chain of links ends at (it need not exist); path itself when it is no link.
std::string linkTarget(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path current = path;
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(current, error))) {
            break;
        }
        const fs::path target = fs::read_symlink(current, error);
        if (error) {
            break;
        }
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current.string();
}

// A name for the temporary file that no one can foretell; the exclusive open below is what
// makes it safe, the randomness only keeps others from taking every name first.
std::string temporaryName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937_64 random([] {
        std::seed_seq seed{
            static_cast<unsigned>(::getpid()),
            static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()),
            counter.fetch_add(1)};
        return std::mt19937_64(seed);
    }());
    const std::filesystem::path path = target;
    std::string name = path.filename().string();
    if (name.size() > 200) {
        name.resize(200);  // room for the suffix within a name's 255 bytes
    }
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%016llx.part",
                  static_cast<unsigned long long>(random() ^ counter.fetch_add(1)));
    return (path.parent_path() / ("." + name + suffix)).string();
}

// The temporary file being written, for RemoveTemporaryFileOnSignal: its name is published
// before the file is created and withdrawn once it is renamed or removed, so that a handler
// finds a complete name or none. A name that collides with another file is withdrawn before
// the next is tried.
char signalTemporary[PATH_MAX];
std::atomic<bool> signalTemporarySet{false};

void publishTemporary(const std::string& name) {
    signalTemporarySet = false;
    if (name.size() < sizeof signalTemporary) {
        std::memcpy(signalTemporary, name.c_str(), name.size() + 1);
        signalTemporarySet = true;
    }
}

void withdrawTemporary() {
    signalTemporarySet = false;
}

void writeAndFlush(const std::string& path, std::FILE* out,
                   const std::function<void(std::FILE*)>& write) {
    try {
        write(out);
    } catch (const WriteFailure&) {
        throw;
    } catch (const WriteError& error) {
        throw WriteFailure("cannot write " + EscapedText(path) + ": " + error.what(), error.what());
    }
    if (std::fflush(out) != 0 || std::ferror(out) != 0) {
        fail("cannot write", path, std::strerror(errno));
    }
}

// A device or a pipe: written as it is, never replaced by a regular file.
void writeDirectly(const std::string& path, const std::string& target,
                   const std::function<void(std::FILE*)>& write) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        fail("cannot open", path, std::strerror(errno));
    }
    std::FILE* out = ::fdopen(fd, "wb");
    if (out == nullptr) {
        const int error = errno;
        ::close(fd);
        fail("cannot open", path, std::strerror(error));
    }
    try {
        writeAndFlush(path, out, write);
    } catch (...) {
        std::fclose(out);
        throw;
    }
    if (std::fclose(out) != 0) {
        fail("cannot write", path, std::strerror(errno));
    }
}

void syncFolder(const std::string& file) {
    const std::string folder = std::filesystem::path(file).parent_path().string();
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);  // the rename reaches the disk too; a folder that refuses this is left be
        ::close(fd);
    }
}

}  // namespace

void WriteThroughTemporaryFile(const std::string& path,
                               const std::function<void(std::FILE*)>& write,
                               NonRegularTarget nonRegular) {
    const std::string target = linkTarget(ToFileSystemPath(path));
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        if (nonRegular == NonRegularTarget::Refuse) {
            fail("cannot write", path, "not a regular file");
        }
        writeDirectly(path, target, write);
        return;
    }

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryName(target);
        publishTemporary(temporary);
        // Created with the usual mode (umask applies); never through a link or over a file.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int error = errno;
            withdrawTemporary();
            if (error != EEXIST) {
                fail("cannot create a file beside", path, std::strerror(error));
            }
        }
    }
    if (fd < 0) {
        fail("cannot create a file beside", path, std::strerror(EEXIST));
    }
    if (exists) {
        ::fchmod(fd, existing.st_mode & 07777);
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            // Kept by the one who writes; only a privileged writer can hand the file back.
        }
    }
    std::FILE* out = ::fdopen(fd, "wb");
    if (out == nullptr) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        withdrawTemporary();
        fail("cannot write", path, std::strerror(error));
    }
    try {
        writeAndFlush(path, out, write);
        if (::fsync(::fileno(out)) != 0) {
            fail("cannot write", path, std::strerror(errno));
        }
    } catch (...) {
        std::fclose(out);
        ::unlink(temporary.c_str());
        withdrawTemporary();
        throw;
    }
    if (std::fclose(out) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        withdrawTemporary();
        fail("cannot write", path, std::strerror(error));
    }
    const bool renamed = ::rename(temporary.c_str(), target.c_str()) == 0;
    const int renameError = errno;
    if (!renamed) {
        ::unlink(temporary.c_str());
    }
    withdrawTemporary();
    if (!renamed) {
        fail("cannot write", path, std::strerror(renameError));
    }
    syncFolder(target);
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string* reason,
                         NonRegularTarget nonRegular) {
    try {
        WriteThroughTemporaryFile(
            path,
            [&](std::FILE* out) {
                if (!bytes.empty() &&
                    std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
                    throw WriteError(std::strerror(errno));
                }
            },
            nonRegular);
    } catch (const WriteFailure& failure) {
        if (reason != nullptr) {
            *reason = failure.reason();
        }
        return false;
    }
    return true;
}

void RemoveTemporaryFileOnSignal() {
    if (signalTemporarySet) {
        ::unlink(signalTemporary);
    }
}

}  // namespace trend
