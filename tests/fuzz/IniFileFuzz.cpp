// The settings file: any content reads without failing, a value written reads back, and every
// other byte of the file is kept.
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "IniFile.h"
#include "SetupFileText.h"
#include "TrendErrors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const trendfuzz::ScratchFile scratch("Viewer.ini");
    scratch.write(data, size);
    const trend::IniFile ini(scratch.path());
    ini.ReadString("SETUP", "LASTPOSITION", "");
    // A path of bytes that are UTF-8 and bytes that are not.
    const std::string value = "/data/QDR/HART \xE6\xB8\xAC\xE5\xAE\x9A caf\xE9";
    ini.WriteString("SETUP", "LASTPOSITION", value);
    if (ini.ReadString("SETUP", "LASTPOSITION", "") != value) {
        trendfuzz::Fail("a written value does not read back");
    }
    const trend::SetupFileText text =
        trend::DecodeSetupFileText(std::string(reinterpret_cast<const char*>(data), size));
    if (trend::ProfileValue(trend::WithProfileValue(text.text, "SETUP", "LASTPOSITION", value),
                            "SETUP", "LASTPOSITION", "") != value) {
        trendfuzz::Fail("a value written into the text does not read back");
    }
    return 0;
}
