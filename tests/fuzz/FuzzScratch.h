#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace trendfuzz {

// A file of this process below the temporary folder, rewritten for every input; the folder is
// removed at exit.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& name);
    const std::string& path() const { return path_; }
    void write(const uint8_t* data, size_t size) const;

private:
    std::string path_;
};

// Ends the process with a message; a finding of the fuzzer.
[[noreturn]] void Fail(const std::string& what);

}  // namespace trendfuzz
