// The folder history file: any bytes decode, and the lines decoded from them encode and decode
// to the same lines again, in the encoding they were read in and in every other.
#include <cstdint>
#include <string_view>

#include "FuzzScratch.h"
#include "StringListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const trend::StringListText text =
        trend::DecodeStringList(std::string(reinterpret_cast<const char*>(data), size));
    for (const trend::TextFileEncoding encoding :
         {text.encoding, trend::TextFileEncoding::Ansi, trend::TextFileEncoding::Utf8,
          trend::TextFileEncoding::Utf16LE, trend::TextFileEncoding::Utf16BE}) {
        const trend::StringListText again =
            trend::DecodeStringList(trend::EncodeStringList(text.lines, encoding));
        if (again.lines != text.lines) {
            trendfuzz::Fail("the history lines change when written and read again");
        }
    }
    return 0;
}
