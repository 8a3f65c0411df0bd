/*
 * Checks, through an open descriptor, that a file is a 32-bit x86 ELF shared object whose tables
 * stay within their bounds, and answers with the first problem as text, or with nothing. The
 * checks run from the header to the program headers, the segments and the dynamic section, and
 * later ones rely on the bounds set by earlier ones. File offsets and sizes are widened to 64 bits
 * before they are compared, so 32-bit values from the file do not wrap in the range checks.
 */
#include "image_check.h"

#include <cstdint>
#include <cstring>
#include <elf.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kernel {

namespace {

// More program headers than any library has; a count beyond it is damage.
constexpr uint32_t kMostProgramHeaders = 256;
// More dynamic entries than any library has.
constexpr uint64_t kMostDynamicEntries = 4096;

// pread64 may deliver fewer bytes than asked, so the loop goes on from where it stopped. End of
// file and an error both answer false, and the buffer may then be partly filled.
bool ReadAt(int descriptor, void* buffer, uint64_t size, uint64_t offset) {
    auto* bytes = static_cast<char*>(buffer);
    for (uint64_t done = 0; done < size;) {
        const ssize_t n = pread64(descriptor, bytes + done, size - done, static_cast<off64_t>(offset + done));
        if (n <= 0)
            return false;
        done += static_cast<uint64_t>(n);
    }
    return true;
}

// Subtracts instead of adding, so a huge offset or size cannot overflow. With offset 90, size 20
// and limit 100, 20 exceeds the 10 left and the range is refused.
bool Inside(uint64_t offset, uint64_t size, uint64_t limit) {
    return offset <= limit && size <= limit - offset;
}

// The dynamic entries whose value is an address in the image's memory.
bool IsAddress(Elf32_Sword tag) {
    switch (tag) {
    case DT_HASH:
    case DT_GNU_HASH:
    case DT_STRTAB:
    case DT_SYMTAB:
    case DT_REL:
    case DT_RELA:
    case DT_JMPREL:
    case DT_INIT:
    case DT_FINI:
    case DT_INIT_ARRAY:
    case DT_FINI_ARRAY:
    case DT_VERSYM:
    case DT_VERDEF:
    case DT_VERNEED:
        return true;
    // A tag not listed gets no address check; DT_NEEDED, for one, holds an offset into the string
    // table.
    default:
        return false;
    }
}

// Problem must run first: it fills size_, header_ and segments_, which the private checks read.
// The descriptor is borrowed and is not closed here.
class Image {
public:
    explicit Image(int descriptor) : descriptor_(descriptor) {}

    std::optional<std::string> Problem() {
        struct stat info {};
        if (fstat(descriptor_, &info) != 0 || !S_ISREG(info.st_mode))
            return "the file cannot be read";
        size_ = static_cast<uint64_t>(info.st_size);
        if (size_ < sizeof header_ || !ReadAt(descriptor_, &header_, sizeof header_, 0))
            return "the file is shorter than a library's header";
        if (std::memcmp(header_.e_ident, ELFMAG, SELFMAG) != 0)
            return "the file has no library header";
        // The header is read straight into a 32-bit struct without swapping bytes, so class and
        // byte order are tested before the multi-byte fields are used.
        if (header_.e_ident[EI_CLASS] != ELFCLASS32 || header_.e_ident[EI_DATA] != ELFDATA2LSB ||
            header_.e_machine != EM_386)
            return "the library is not built for this processor";
        if (header_.e_type != ET_DYN)
            return "the file is not a library";
        // The entry size must match exactly because the headers are read as one array of
        // Elf32_Phdr. The limit on the count also bounds that array, to 256 × 32 = 8192 bytes.
        if (header_.e_phentsize != sizeof(Elf32_Phdr) || header_.e_phnum == 0 ||
            header_.e_phnum > kMostProgramHeaders)
            return "the library's program headers are damaged";
        const uint64_t headersSize = uint64_t{header_.e_phnum} * sizeof(Elf32_Phdr);
        if (!Inside(header_.e_phoff, headersSize, size_))
            return "the library's program headers lie outside the file";
        segments_.resize(header_.e_phnum);
        if (!ReadAt(descriptor_, segments_.data(), headersSize, header_.e_phoff))
            return "the file cannot be read";
        if (auto problem = SegmentProblem())
            return problem;
        return DynamicProblem();
    }

private:
    std::optional<std::string> SegmentProblem() {
        bool loads = false;
        for (const Elf32_Phdr& segment : segments_) {
            if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC)
                continue;
            if (!Inside(segment.p_offset, segment.p_filesz, size_))
                return "the file is cut off inside its segments";
            // The opposite is normal: memory beyond the file part is filled with zeros.
            if (segment.p_filesz > segment.p_memsz)
                return "a segment of the library is larger in the file than in memory";
            if (segment.p_type == PT_LOAD) {
                loads = true;
                const uint32_t align = segment.p_align;
                // An alignment of 0 or 1 asks for nothing. Otherwise it must be a power of two,
                // and address and offset must agree modulo it: 0x2abc and 0x1abc differ by 0x1000,
                // which fits an alignment of 0x1000.
                if (align > 1 && ((align & (align - 1)) != 0 || (segment.p_vaddr - segment.p_offset) % align))
                    return "a segment of the library is misaligned";
            }
        }
        return loads ? std::nullopt : std::optional<std::string>("the library has no segment to load");
    }

    // Whether the memory range lies in the file part of a loaded segment.
    bool Loaded(uint64_t address, uint64_t size) const {
        // The range must fit in a single segment, and p_filesz is the limit, so an address in the
        // zero-filled tail does not count as loaded.
        for (const Elf32_Phdr& segment : segments_)
            if (segment.p_type == PT_LOAD && address >= segment.p_vaddr &&
                Inside(address - segment.p_vaddr, size, segment.p_filesz))
                return true;
        return false;
    }

    // A library without a dynamic segment passes, as the loop then finds nothing to check.
    std::optional<std::string> DynamicProblem() {
        for (const Elf32_Phdr& segment : segments_) {
            if (segment.p_type != PT_DYNAMIC)
                continue;
            // A trailing part of an entry is dropped: 20 bytes give 2 entries of 8.
            const uint64_t count = segment.p_filesz / sizeof(Elf32_Dyn);
            if (count > kMostDynamicEntries || !Loaded(segment.p_vaddr, segment.p_filesz))
                return "the library's dynamic section is damaged";
            std::vector<Elf32_Dyn> entries(static_cast<size_t>(count));
            if (!ReadAt(descriptor_, entries.data(), count * sizeof(Elf32_Dyn), segment.p_offset))
                return "the file cannot be read";
            uint64_t strings = 0, stringsSize = 0;
            for (const Elf32_Dyn& entry : entries) {
                if (entry.d_tag == DT_NULL)
                    break;
                // Only the first byte is checked, since the entry gives an address but no size.
                if (IsAddress(entry.d_tag) && !Loaded(entry.d_un.d_ptr, 1))
                    return "the library's dynamic section points outside its segments";
                if (entry.d_tag == DT_STRTAB)
                    strings = entry.d_un.d_ptr;
                if (entry.d_tag == DT_STRSZ)
                    stringsSize = entry.d_un.d_val;
            }
            if (strings && !Loaded(strings, stringsSize))
                return "the library's string table lies outside its segments";
            // A second pass is needed because a name's entry may come before DT_STRSZ. With a size
            // of 10, offsets 0 to 9 are accepted; without DT_STRSZ the size stays 0 and any name
            // is refused.
            for (const Elf32_Dyn& entry : entries) {
                if (entry.d_tag == DT_NULL)
                    break;
                if ((entry.d_tag == DT_NEEDED || entry.d_tag == DT_SONAME || entry.d_tag == DT_RUNPATH ||
                     entry.d_tag == DT_RPATH) &&
                    entry.d_un.d_val >= stringsSize)
                    return "the library names a text outside its string table";
            }
        }
        return std::nullopt;
    }

    const int descriptor_;
    uint64_t size_ = 0;
    Elf32_Ehdr header_{};
    std::vector<Elf32_Phdr> segments_;
};

} // namespace

std::optional<std::string> ImageProblem(int descriptor) {
    return Image(descriptor).Problem();
}

} // namespace kernel
