/*
 * Reads the version text of an executable file. ReadFileVersionInfo looks at the file's first
 * bytes and picks a reader: for an ELF file it returns the bytes of the section named
 * kElfSectionName, for a file starting with "MZ" it walks the PE resource directory to the version
 * resource, and for any other file it returns nothing. QueryVersionString walks that block as a
 * tree of length-prefixed blocks with UTF-16 keys, from the root VS_VERSION_INFO down a
 * backslash-separated key path, and turns the value it reaches into UTF-8. FileVersionText joins
 * the two and falls back to a default when either step finds nothing. Every read goes through
 * FileView, so a read past the file's end gives an empty result instead of stray bytes.
 */
#include "Versionunit.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "PlatformPath.h"
#include "Utf8.h"

namespace trend {
namespace {

// FileVersionText returns this whenever no text is found: the file cannot be read, it is neither
// ELF nor PE, or the key is missing or its value is empty.
constexpr const char* kDefaultFileVersion = "0.0.0.0";
// The key path that QueryVersionString walks; the leading backslash gives an empty first segment,
// which the walk skips.
constexpr const char* kFileVersionKey = "\\StringFileInfo\\041103a4\\FileVersion";
// sizeof counts the terminating zero, so a name-table entry matches only when it ends exactly
// here, not when it merely starts with this name.
constexpr char kElfSectionName[] = ".trendviewer.version";  // with its terminating zero
// wLength is 16 bits wide: no block is longer.
constexpr size_t kMaxBlockSize = 0xffff;

// Reads byte ranges of a regular file; every read outside the file fails.
class FileView {
public:
    // A path that is not a regular file, or whose size cannot be found, leaves size_ at 0, so
    // every later read of a nonzero count fails.
    explicit FileView(const std::string& path) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            return;
        }
        in_.open(path, std::ios::binary);
        const auto size = std::filesystem::file_size(path, error);
        size_ = in_ && !error ? size : 0;
    }

    uint64_t size() const { return size_; }

    // The test is written as count > size_ - offset so that offset + count is never formed and
    // cannot wrap; with size_ 100, offset 90 and count 20 it fails because 20 > 10.
    bool read(uint64_t offset, size_t count, uint8_t* out) {
        if (offset > size_ || count > size_ - offset) {
            return false;
        }
        // clear resets the eof and fail flags left by an earlier short read; without it, seekg and
        // read would do nothing.
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
        // A short read counts as a failure, like a read out of bounds.
        return in_.gcount() == static_cast<std::streamsize>(count);
    }

    // Returns empty on any failure, which every caller treats as "not found"; a zero count also
    // gives an empty vector.
    std::vector<uint8_t> bytes(uint64_t offset, size_t count) {
        std::vector<uint8_t> out(count);
        if (!read(offset, count, out.data())) {
            out.clear();
        }
        return out;
    }

private:
    std::ifstream in_;
    uint64_t size_ = 0;
};

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t le32(const uint8_t* p) {
    // The bytes 01 02 03 04 give 0x04030201.
    return le16(p) | (uint32_t{le16(p + 2)} << 16);
}

// Multi-byte numbers of an ELF file, in the file's byte order.
struct ElfOrder {
    bool bigEndian = false;

    // Reads size bytes as one number. Big-endian takes p[0] as the highest byte and little-endian
    // takes p[size-1]; for the bytes 12 34 and a size of 2, that is 0x1234 big-endian and 0x3412
    // little-endian.
    uint64_t get(const uint8_t* p, int size) const {
        uint64_t value = 0;
        for (int k = 0; k < size; ++k) {
            const int at = bigEndian ? k : size - 1 - k;
            value = (value << 8) | p[at];
        }
        return value;
    }
};

// Holds the section-header fields that the search needs, widened to 64 bits so that one type
// serves both ELF classes.
struct ElfSection {
    uint32_t name = 0;  // offset into the section name table
    uint32_t type = 0;
    uint64_t offset = 0;
    uint64_t size = 0;
    uint32_t link = 0;
};

// Reads the ELF header, then the section header table, then each section's name in the
// section-name table. Returns empty when the class or byte order is unknown, an offset lies
// outside the file, or the section is absent or has no bytes in the file; a found section is
// capped at kMaxBlockSize.
std::vector<uint8_t> elfVersionSection(FileView& file) {
    constexpr uint32_t kNoBits = 8;              // SHT_NOBITS: a section without bytes in the file
    constexpr uint32_t kExtendedIndex = 0xffff;  // SHN_XINDEX
    uint8_t header[64] = {};
    // Only the 52 bytes of an ELF32 header are read first; the 64 bytes of an ELF64 header are
    // read once the class byte asks for them, so a short ELF32 file is not rejected for lacking 64
    // bytes.
    if (!file.read(0, 52, header)) {
        return {};
    }
    // header[4] is the class (1 for 32-bit, 2 for 64-bit) and header[5] the data encoding (1
    // little-endian, 2 big-endian); any other value ends the search.
    const bool is64 = header[4] == 2;
    if ((header[4] != 1 && !is64) || (header[5] != 1 && header[5] != 2)) {
        return {};
    }
    if (is64 && !file.read(0, 64, header)) {
        return {};
    }
    const ElfOrder order{header[5] == 2};
    const uint64_t tableOffset = is64 ? order.get(header + 0x28, 8) : order.get(header + 0x20, 4);
    const uint64_t entrySize = order.get(header + (is64 ? 0x3a : 0x2e), 2);
    uint64_t count = order.get(header + (is64 ? 0x3c : 0x30), 2);
    uint64_t namesIndex = order.get(header + (is64 ? 0x3e : 0x32), 2);
    // entrySize must be at least the class's section-header size (64 or 40 bytes), so every field
    // read from an entry lies inside it.
    if (tableOffset == 0 || tableOffset > file.size() || entrySize < (is64 ? 64u : 40u)) {
        return {};
    }

    // The index bound keeps index * entrySize near the file size, so the product cannot wrap; a
    // header that reaches past the file makes the read fail.
    auto sectionAt = [&](uint64_t index) -> std::optional<ElfSection> {
        uint8_t raw[64];
        if (index > file.size() / entrySize ||
            !file.read(tableOffset + index * entrySize, is64 ? 64 : 40, raw)) {
            return std::nullopt;
        }
        ElfSection s;
        s.name = static_cast<uint32_t>(order.get(raw, 4));
        s.type = static_cast<uint32_t>(order.get(raw + 4, 4));
        // The 32-bit and 64-bit section-header layouts place offset, size and link at different
        // positions.
        s.offset = is64 ? order.get(raw + 24, 8) : order.get(raw + 16, 4);
        s.size = is64 ? order.get(raw + 32, 8) : order.get(raw + 20, 4);
        s.link = static_cast<uint32_t>(is64 ? order.get(raw + 40, 4) : order.get(raw + 24, 4));
        return s;
    };

    // With many sections the counts live in the first section header.
    if (count == 0 || namesIndex == kExtendedIndex) {
        // The first header is read only when one of the two values is escaped; otherwise it is
        // never consulted.
        const auto first = sectionAt(0);
        if (!first) {
            return {};
        }
        count = count == 0 ? first->size : count;
        namesIndex = namesIndex == kExtendedIndex ? first->link : namesIndex;
    }
    // Section names are offsets into this table, so it is looked up before the loop and its bounds
    // are checked.
    const auto names = sectionAt(namesIndex);
    if (!names || names->offset > file.size()) {
        return {};
    }
    for (uint64_t i = 0; i < count; ++i) {
        const auto section = sectionAt(i);
        if (!section) {
            return {};
        }
        // Skips a name offset that leaves fewer table bytes than the name with its zero. With a
        // 100-byte table, offset 90 leaves 10 bytes, too few for the 21 bytes compared.
        if (section->name > names->size || names->size - section->name < sizeof kElfSectionName) {
            continue;
        }
        uint8_t name[sizeof kElfSectionName];
        if (!file.read(names->offset + section->name, sizeof name, name) ||
            std::memcmp(name, kElfSectionName, sizeof name) != 0) {
            continue;
        }
        // The first matching section decides: a matching SHT_NOBITS section ends the search empty
        // instead of going on to later headers.
        if (section->type == kNoBits) {
            return {};
        }
        // A longer section gives only its first kMaxBlockSize bytes; a section that reaches past
        // the file gives empty.
        return file.bytes(section->offset,
                          static_cast<size_t>(std::min<uint64_t>(section->size, kMaxBlockSize)));
    }
    return {};
}

// Follows the resource directory three levels down: type RT_VERSION, then name VS_VERSION_INFO (or
// the first name when that id is absent), then the first language. Returns the data bytes, capped
// at kMaxBlockSize, or empty at any missing or out-of-file step.
std::vector<uint8_t> peVersionResource(FileView& file) {
    constexpr uint32_t kVersionType = 16;  // RT_VERSION
    constexpr uint32_t kVersionName = 1;   // VS_VERSION_INFO
    constexpr uint32_t kSubdirectory = 0x80000000;
    uint8_t dos[64];
    if (!file.read(0, sizeof dos, dos)) {
        return {};
    }
    // Offset 0x3c of the DOS header holds the file offset of the PE signature.
    const uint32_t peOffset = le32(dos + 0x3c);
    uint8_t coff[24];
    if (!file.read(peOffset, sizeof coff, coff) || std::memcmp(coff, "PE\0\0", 4) != 0) {
        return {};
    }
    // The section count and the optional header's size are read from the COFF header that follows
    // the 4-byte signature.
    const uint16_t sectionCount = le16(coff + 6);
    const uint16_t optionalSize = le16(coff + 20);
    const std::vector<uint8_t> optional = file.bytes(peOffset + 24ull, optionalSize);
    if (optional.size() < 2) {
        return {};
    }
    const uint16_t magic = le16(optional.data());
    if (magic != 0x10b && magic != 0x20b) {
        return {};
    }
    // countAt is where the data-directory count sits. Directory entries are 8 bytes each, so the
    // third one, the resource directory, starts 16 bytes after the first, and the count must be at
    // least 3.
    const size_t countAt = magic == 0x10b ? 92 : 108;  // PE32 or PE32+
    const size_t directoriesAt = countAt + 4;
    const size_t resourceAt = directoriesAt + 2 * 8;  // the third data directory
    if (optional.size() < resourceAt + 8 || le32(optional.data() + countAt) < 3) {
        return {};
    }
    const uint32_t resourceRva = le32(optional.data() + resourceAt);
    const std::vector<uint8_t> sections =
        file.bytes(peOffset + 24ull + optionalSize, size_t{sectionCount} * 40);
    if (resourceRva == 0 || sections.empty()) {
        return {};
    }

    // The file offset of count bytes at a relative virtual address, if the file holds them.
    auto fileOffset = [&](uint64_t rva, uint64_t count) -> std::optional<uint64_t> {
        // Finds the section whose raw bytes hold all count bytes from rva. A section at address
        // 0x2000 with raw size 0x400 at file offset 0x600 maps rva 0x2100 with count 16 to 0x700.
        // The subtractions keep the test from wrapping.
        for (size_t at = 0; at < sections.size(); at += 40) {
            const uint64_t address = le32(&sections[at + 12]);
            const uint64_t rawSize = le32(&sections[at + 16]);
            const uint64_t rawOffset = le32(&sections[at + 20]);
            if (rva >= address && rva - address <= rawSize && count <= rawSize - (rva - address)) {
                return rawOffset + (rva - address);
            }
        }
        return std::nullopt;
    };
    auto readRva = [&](uint64_t rva, size_t count) -> std::vector<uint8_t> {
        const auto offset = fileOffset(rva, count);
        return offset ? file.bytes(*offset, count) : std::vector<uint8_t>{};
    };
    // OffsetToData of the entry with the given id (or of the first entry when id is nullopt) in
    // the directory at offset from the resource root.
    auto entry = [&](uint32_t offset, std::optional<uint32_t> id) -> std::optional<uint32_t> {
        // A directory has a 16-byte header whose last two 16-bit fields count its named and id
        // entries; the 8-byte entries follow directly after it.
        const std::vector<uint8_t> directory = readRva(uint64_t{resourceRva} + offset, 16);
        if (directory.empty()) {
            return std::nullopt;
        }
        const size_t entries = size_t{le16(&directory[12])} + le16(&directory[14]);
        const std::vector<uint8_t> list = readRva(uint64_t{resourceRva} + offset + 16, entries * 8);
        if (list.empty()) {
            return std::nullopt;
        }
        for (size_t at = 0; at < list.size(); at += 8) {
            // Each entry's first 32-bit field is compared with id; with no id, the first entry is
            // taken whatever it holds.
            if (!id || le32(&list[at]) == *id) {
                return le32(&list[at + 4]);
            }
        }
        return std::nullopt;
    };

    const auto names = entry(0, kVersionType);
    // The high bit kSubdirectory marks an entry that points to another directory, so the type and
    // name levels must have it and the data level must not.
    if (!names || (*names & kSubdirectory) == 0) {
        return {};
    }
    auto languages = entry(*names & ~kSubdirectory, kVersionName);
    if (!languages) {
        languages = entry(*names & ~kSubdirectory, std::nullopt);
    }
    if (!languages || (*languages & kSubdirectory) == 0) {
        return {};
    }
    const auto data = entry(*languages & ~kSubdirectory, std::nullopt);
    if (!data || (*data & kSubdirectory) != 0) {
        return {};
    }
    // The data entry holds the data's RVA and size; that RVA is mapped through the sections like
    // any other address, not added to the resource root.
    const std::vector<uint8_t> dataEntry = readRva(uint64_t{resourceRva} + *data, 16);
    if (dataEntry.empty()) {
        return {};
    }
    return readRva(le32(&dataEntry[0]), std::min<size_t>(le32(&dataEntry[4]), kMaxBlockSize));
}

// One block of the version information: bounds, key and where value and children begin.
struct Block {
    size_t start = 0;
    size_t end = 0;  // start + wLength
    // Counted in 16-bit units when type is 1 (text) and in bytes otherwise, which is how
    // childrenStart is computed.
    uint16_t valueLength = 0;
    uint16_t type = 0;
    std::u16string key;
    // The key's zero unit is followed by padding to a 4-byte boundary, so the value starts
    // aligned.
    size_t valueStart = 0;
    size_t childrenStart = 0;
};

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
size_t align4(size_t offset) {
    return (offset + 3) & ~size_t{3};
}

// The block at start, which must lie within limit.
std::optional<Block> readBlock(std::span<const uint8_t> bytes, size_t start, size_t limit) {
    // The 6 bytes are the three 16-bit fields every block starts with: its length, its value
    // length and its type.
    if (start > limit || limit - start < 6) {
        return std::nullopt;
    }
    Block b;
    b.start = start;
    const size_t length = le16(&bytes[start]);
    // A length below 6, or one that reaches past limit, makes the block unreadable, so a child
    // never reaches past its parent.
    if (length < 6 || length > limit - start) {
        return std::nullopt;
    }
    b.end = start + length;
    b.valueLength = le16(&bytes[start + 2]);
    b.type = le16(&bytes[start + 4]);
    size_t at = start + 6;
    // The key is read one unit at a time up to its zero unit, which must lie inside the block.
    for (;; at += 2) {
        if (b.end - at < 2) {
            return std::nullopt;  // the key runs past the block
        }
        const uint16_t unit = le16(&bytes[at]);
        if (unit == 0) {
            break;
        }
        b.key += static_cast<char16_t>(unit);
    }
    b.valueStart = align4(at + 2);
    // A block at 0 with the 15-unit key VS_VERSION_INFO has its zero unit at 36 and its value at
    // 40; with a binary value of 52 bytes, its children start at 92.
    b.childrenStart =
        align4(b.valueStart + (b.type == 1 ? 2 * size_t{b.valueLength} : b.valueLength));
    return b;
}

// Only A to Z are folded to lower case; any other key unit must equal the byte's value exactly.
bool sameKey(const std::u16string& key, std::string_view ascii) {
    auto lower = [](char32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return key.size() == ascii.size() &&
           std::equal(key.begin(), key.end(), ascii.begin(), [&](char16_t k, char a) {
               return lower(k) == lower(static_cast<unsigned char>(a));
           });
}

// Walks the siblings from childrenStart, each starting at the 4-byte boundary after the one
// before; an unreadable sibling ends the search instead of being skipped.
std::optional<Block> child(std::span<const uint8_t> bytes, const Block& parent,
                           std::string_view key) {
    for (size_t at = parent.childrenStart; at < parent.end && parent.end - at >= 6;) {
        const auto block = readBlock(bytes, at, parent.end);
        if (!block) {
            return std::nullopt;
        }
        if (sameKey(block->key, key)) {
            return block;
        }
        at = align4(block->end);
    }
    return std::nullopt;
}

// UTF-16 units from start up to a zero unit or end, as UTF-8; unpaired surrogates as U+FFFD.
std::string utf8Text(std::span<const uint8_t> bytes, size_t start, size_t end) {
    std::string text;
    // A trailing odd byte is never read as half a unit.
    for (size_t at = start; at < end && end - at >= 2; at += 2) {
        char32_t unit = le16(&bytes[at]);
        if (unit == 0) {
            break;
        }
        // A high surrogate followed by a low one makes one code point. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = U+1F600.
        if (unit >= 0xd800 && unit < 0xdc00 && end - at >= 4) {
            const char32_t low = le16(&bytes[at + 2]);
            if (low >= 0xdc00 && low < 0xe000) {
                AppendUtf8(text, 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00));
                at += 2;
                continue;
            }
        }
        AppendUtf8(text, unit >= 0xd800 && unit < 0xe000 ? char32_t{0xfffd} : unit);
    }
    return text;
}

}  // namespace

// A file shorter than four bytes, or of neither kind, gives an empty block.
std::vector<uint8_t> ReadFileVersionInfo(std::string_view path) {
    FileView file(ToFileSystemPath(path));
    uint8_t magic[4];
    if (!file.read(0, sizeof magic, magic)) {
        return {};
    }
    if (std::memcmp(magic,
                    "\x7f"
                    "ELF",
                    4) == 0) {
        return elfVersionSection(file);
    }
    if (magic[0] == 'M' && magic[1] == 'Z') {
        return peVersionResource(file);
    }
    return {};
}

// The root block must be named VS_VERSION_INFO. The walk then goes down one child for each
// nonempty segment of keyPath, skipping the empty segments that leading, trailing or doubled
// backslashes produce.
std::optional<std::string> QueryVersionString(std::span<const uint8_t> bytes,
                                              std::string_view keyPath) {
    auto block = readBlock(bytes, 0, bytes.size());
    if (!block || !sameKey(block->key, "VS_VERSION_INFO")) {
        return std::nullopt;
    }
    while (!keyPath.empty()) {
        const size_t delimiter = keyPath.find('\\');
        const std::string_view key = keyPath.substr(0, delimiter);
        keyPath = delimiter == std::string_view::npos ? std::string_view()
                                                      : keyPath.substr(delimiter + 1);
        if (key.empty()) {
            continue;
        }
        block = child(bytes, *block, key);
        if (!block) {
            return std::nullopt;
        }
    }
    // Some resource compilers count a text value in bytes, not units: the block's end bounds it.
    const size_t valueBytes =
        block->type == 1 ? 2 * size_t{block->valueLength} : block->valueLength;
    const std::string text =
        utf8Text(bytes, block->valueStart, std::min(block->end, block->valueStart + valueBytes));
    // An empty value counts as missing, so FileVersionText falls back to its default.
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

std::string FileVersionText(std::string_view path) {
    const std::vector<uint8_t> block = ReadFileVersionInfo(path);
    if (block.empty()) {
        return kDefaultFileVersion;
    }
    return QueryVersionString(block, kFileVersionKey).value_or(kDefaultFileVersion);
}

}  // namespace trend
