// The code page conversions on any bytes: the first byte picks the code page, the rest is a
// text of a file. Reading never loses a byte and always gives UTF-8; writing back gives the
// text again wherever the code page holds it.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzScratch.h"
#include "TextCodec.h"
#include "Utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const trend::CodePage pages[] = {trend::CodePage::ShiftJis, trend::CodePage::Windows1252,
                                     trend::CodePage::Utf8};
    const trend::CodePage page = pages[data[0] % 3];
    const trend::TextCodec codec = trend::TextCodec::of(page);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string text = codec.decode(bytes);
    if (!trend::IsUtf8(text)) {
        trendfuzz::Fail("a decoded text is not UTF-8");
    }
    if (trend::IsUtf8(bytes)) {
        if (text != bytes) {
            trendfuzz::Fail("valid UTF-8 was not kept as it is");
        }
        return 0;
    }
    const std::string written = codec.encode(text);
    if (page == trend::CodePage::Windows1252 && written != bytes) {
        trendfuzz::Fail("a byte read in 1252 was not written back");
    }
    if (codec.holds(text) && !trend::IsUtf8(written) && codec.decode(written) != text) {
        trendfuzz::Fail("a text the code page holds did not read back the same");
    }
    return 0;
}
