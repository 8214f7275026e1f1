// The settings file: any content reads without failing, and a value written reads back.
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "IniFile.h"
#include "TrendErrors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const trendfuzz::ScratchFile scratch("Viewer.ini");
    scratch.write(data, size);
    const trend::IniFile latin1(scratch.path(), trend::TextCodec::latin1());
    latin1.ReadString("SETUP", "LASTPOSITION", "");
    const trend::IniFile ini(scratch.path(), trend::TextCodec::utf8());
    ini.ReadString("SETUP", "LASTPOSITION", "");
    const std::string value = "/data/QDR/HART \xE6\xB8\xAC\xE5\xAE\x9A";
    ini.WriteString("SETUP", "LASTPOSITION", value);
    if (ini.ReadString("SETUP", "LASTPOSITION", "") != value) {
        trendfuzz::Fail("a written value does not read back");
    }
    return 0;
}
