// The folder history file: any bytes decode, and the lines decoded from them encode and decode
// to the same lines again.
#include <cstdint>
#include <string_view>

#include "FuzzScratch.h"
#include "StringListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const trend::TextCodec& codec : {trend::TextCodec::utf8(), trend::TextCodec::latin1()}) {
        const trend::StringListText text = trend::DecodeStringList(bytes, codec);
        const std::string encoded = trend::EncodeStringList(text.lines, text.encoding, codec);
        if (trend::DecodeStringList(encoded, codec).lines != text.lines) {
            trendfuzz::Fail("the history lines change when written and read again");
        }
    }
    return 0;
}
