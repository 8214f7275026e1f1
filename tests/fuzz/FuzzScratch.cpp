/*
 * Gives each process one temporary folder, made with mkdtemp under TMPDIR, or /tmp when TMPDIR is
 * unset or empty, on first use. Each ScratchFile path points inside that folder, and the folder is
 * removed with everything in it at exit. Write replaces the whole file, and Fail prints the
 * finding and aborts.
 */
#include "FuzzScratch.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace trendfuzz {
namespace {

const std::string& scratchFolder() {
    // Never destroyed, so that the handler at exit can still name it.
    static const std::string* folder = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/trend-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            Fail("cannot create a scratch folder");
        }
        // The exit handler is registered only after the folder exists, and errors from removing it
        // are ignored.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return new std::string(pattern);
    }();
    return *folder;
}

}  // namespace

ScratchFile::ScratchFile(const std::string& name) : path_(scratchFolder() + "/" + name) {}

void ScratchFile::write(const uint8_t* data, size_t size) const {
    // "wb" truncates the file, so nothing from the previous input is left behind.
    std::FILE* out = std::fopen(path_.c_str(), "wb");
    if (out == nullptr || (size > 0 && std::fwrite(data, 1, size, out) != size) ||
        std::fclose(out) != 0) {
        Fail("cannot write " + path_);
    }
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "finding: %s\n", what.c_str());
    // abort makes libFuzzer record the current input as a crash.
    std::abort();
}

}  // namespace trendfuzz
