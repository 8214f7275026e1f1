/*
 * Builds test folder trees holding trend files, captures standard output and error into files, and
 * runs a test body in a forked child after changing its mounts or address-space limit. The child's
 * exit code is the result: kConditionUnavailable when setup fails, -1 when fork or wait fails, and
 * 128 plus the signal number when a signal ends the child.
 */
#include "WorkspaceFixtures.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Mydatetimeunit.h"
#include "PlatformPath.h"

namespace trendtest {

std::string FolderTree::path(const std::string& relative) const {
    std::string full = root();
    // Each '/' becomes kPathDelimiter, including the one joining root and relative.
    for (char c : "/" + relative) {
        full += c == '/' ? trend::kPathDelimiter : c;
    }
    return full;
}

std::string FolderTree::folder(const std::string& relative) const {
    const std::string full = path(relative);
    std::filesystem::create_directories(full);
    return full;
}

std::string FolderTree::file(const std::string& relative, const std::string& bytes) const {
    return temp_.write(relative, bytes);
}

std::string FolderTree::trendFile(const std::string& relative, const std::string& start,
                                  int rows) const {
    const trend::TDateTime first = trend::ParseDateTimeText(start);
    // Four header lines, then rows one minute apart whose PV value is the row number.
    std::vector<std::string> lines = {"HART diagnostic trend", "Device,DEV", "DEV " + start,
                                      "Date Time,PV"};
    for (int r = 0; r < rows; ++r) {
        lines.push_back(
            trend::FormatDateTime("yyyy'/'mm'/'dd hh':'nn':'ss", trend::IncSecond(first, 60 * r)) +
            "," + std::to_string(r));
    }
    return file(relative, crlfLines(lines));
}

CapturedOutput::CapturedOutput() {
    // Flushing first sends text buffered earlier to the real outputs; dup keeps the real
    // descriptors so finish can restore them.
    std::fflush(stdout);
    std::fflush(stderr);
    savedOut_ = ::dup(1);
    savedErr_ = ::dup(2);
    const int out = ::open((temp_.path() + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open((temp_.path() + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::close(out);
    ::close(err);
}

void CapturedOutput::finish() {
    // out, err and the destructor all call finish; only the first call restores the descriptors.
    if (finished_) {
        return;
    }
    finished_ = true;
    // The flush sends the last captured text into the files before they are read back.
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(savedOut_, 1);
    ::dup2(savedErr_, 2);
    ::close(savedOut_);
    ::close(savedErr_);
}

CapturedOutput::~CapturedOutput() {
    finish();
}

std::string CapturedOutput::out() {
    finish();
    return readFile(temp_.path() + "/out");
}

std::string CapturedOutput::err() {
    finish();
    return readFile(temp_.path() + "/err");
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

namespace {

int runInChild(const std::function<bool()>& setUp, const std::function<int()>& body) {
    // Flushing before fork keeps buffered text from being written twice, by parent and child.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    // _exit ends the child without running exit handlers or flushing the streams it inherited.
    if (child == 0) {
        ::_exit(setUp() ? body() : kConditionUnavailable);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        return -1;
    }
    // A normal exit gives its code; a child ended by a signal gives 128 plus the signal number.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Bytes of address space the process holds now.
size_t addressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0) {
            // VmSize is given in kB; stoull skips the spaces and stops at " kB", so "VmSize:  2048
            // kB" gives 2097152.
            return std::stoull(line.substr(7)) * 1024;
        }
    }
    return 0;
}

}  // namespace

int RunWithFolderReadOnly(const std::string& folder, const std::function<int()>& body) {
    return runInChild(
        [&] {
            // A private mount namespace keeps the mounts from reaching the parent; the folder is
            // bind-mounted onto itself and remounted read-only. Any failing step, such as lacking
            // the right to make a namespace, gives kConditionUnavailable.
            return ::unshare(CLONE_NEWNS) == 0 &&
                   ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                   ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                           nullptr) == 0;
        },
        body);
}

int RunUnderMemoryLimit(size_t extraBytes, const std::function<int()>& body) {
    return runInChild(
        [&] {
            // Soft and hard limits are both set to the current size plus extraBytes. An inUse of 0
            // means VmSize was not found, and that counts as a failed setup.
            const size_t inUse = addressSpaceInUse();
            const rlimit limit{inUse + extraBytes, inUse + extraBytes};
            return inUse > 0 && ::setrlimit(RLIMIT_AS, &limit) == 0;
        },
        body);
}

}  // namespace trendtest
