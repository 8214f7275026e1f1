// The version information: the block reader on any bytes, and the PE and ELF lookups on a file
// of those bytes.
#include <cstdint>
#include <span>

#include "FuzzScratch.h"
#include "Versionunit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> block(data, size);
    trend::QueryVersionString(block, "\\StringFileInfo\\041103a4\\FileVersion");
    trend::QueryVersionString(block, "\\");
    static const trendfuzz::ScratchFile scratch("Viewer.exe");
    scratch.write(data, size);
    trend::FileVersionText(scratch.path());
    return 0;
}
