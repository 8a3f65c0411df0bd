/*
 * Turns a package into bytes and back. The layout is an eight-byte mark, a stream count, then for
 * each stream its GUID, length and bytes, and last the length and text of the objects; numbers are
 * little-endian on any machine. The writing side builds everything before the objects in one head,
 * so that the object text can follow in pieces. The reading side walks a Cursor over the bytes,
 * checks each length before using it, and hands out its result only when the whole input fits.
 */
#include "package_file.h"

#include <standin/whole_files.h>

#include <cstring>
#include <set>
#include <string>

namespace ombrio {

namespace {

constexpr char kMagic[8] = {'O', 'B', 'P', 'A', 'C', 'K', 'G', '1'};
constexpr ULONG kMostStreams = 1024;
// 16 << 20 is 16,777,216 bytes; a stream of exactly that length is still accepted.
constexpr ULONG kLargestStream = 16u << 20;

// Lowest byte first: 258, which is 0x0102, becomes 02 01 00 00.
void PutU32(std::string& out, ULONG value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Written field by field, as a copy of the struct would follow the machine's byte order. Data4 is
// a byte array and goes out as it is.
void PutGuid(std::string& out, const GUID& id) {
    PutU32(out, id.Data1);
    out.push_back(static_cast<char>(id.Data2 & 0xFF));
    out.push_back(static_cast<char>(id.Data2 >> 8));
    out.push_back(static_cast<char>(id.Data3 & 0xFF));
    out.push_back(static_cast<char>(id.Data3 >> 8));
    out.append(reinterpret_cast<const char*>(id.Data4), sizeof id.Data4);
}

// Holds a reference, so the string must outlive the cursor and stay unchanged while it is in use.
// A failed read does not move the position.
class Cursor {
public:
    explicit Cursor(const std::string& bytes) : bytes_(bytes) {}

    bool Take(size_t n, const char*& at) {
        // position_ never passes the size, so the subtraction cannot wrap, while position_ + n
        // could. At position 16 of 20 bytes, 4 can be taken and 5 cannot.
        if (bytes_.size() - position_ < n)
            return false;
        at = bytes_.data() + position_;
        position_ += n;
        return true;
    }
    bool U32(ULONG& value) {
        const char* at = nullptr;
        if (!Take(4, at))
            return false;
        value = 0;
        // Starts at the highest byte, so 02 01 00 00 gives 1 and then 1 * 256 + 2 = 258. The
        // unsigned cast keeps bytes from 128 up from turning negative.
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(at[i]);
        return true;
    }
    bool Guid(GUID& id) {
        const char* at = nullptr;
        if (!Take(16, at))
            return false;
        auto byte = [&](int i) { return static_cast<unsigned char>(at[i]); };
        id.Data1 =
            static_cast<ULONG>(byte(0)) | byte(1) << 8 | byte(2) << 16 | static_cast<ULONG>(byte(3)) << 24;
        id.Data2 = static_cast<USHORT>(byte(4) | byte(5) << 8);
        id.Data3 = static_cast<USHORT>(byte(6) | byte(7) << 8);
        std::memcpy(id.Data4, at + 8, sizeof id.Data4);
        return true;
    }
    bool AtEnd() const { return position_ == bytes_.size(); }

private:
    const std::string& bytes_;
    size_t position_ = 0;
};

struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

} // namespace

std::string SerializePackageFile(const PackageFileContents& contents) {
    const std::string_view objectFile = contents.ObjectFile();
    return PackageFileHead(contents.streams, static_cast<ULONG>(objectFile.size())).append(objectFile);
}

std::string PackageFileHead(const PackageStreams& streams, ULONG objectFileLength) {
    // The exact size, to allocate once: one stream of 10 bytes takes 16 + 16 + 4 + 10 = 46.
    size_t size = sizeof kMagic + 4 + 4;
    for (const auto& [name, bytes] : streams)
        size += sizeof name + 4 + bytes.size();
    std::string out;
    out.reserve(size);
    out.append(kMagic, sizeof kMagic);
    PutU32(out, static_cast<ULONG>(streams.size()));
    for (const auto& [name, bytes] : streams) {
        PutGuid(out, name);
        PutU32(out, static_cast<ULONG>(bytes.size()));
        out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // Must stay the last field, because Package::Write replaces the final four bytes of the head.
    out += PackageObjectFileLength(objectFileLength);
    return out;
}

std::string PackageObjectFileLength(ULONG length) {
    std::string out;
    PutU32(out, length);
    return out;
}

// On failure `contents` is untouched and `reason` holds a clause that LoadPackage puts after a
// colon.
bool ParsePackageFile(std::string bytes, PackageFileContents& contents, std::string& reason) {
    Cursor cursor(bytes);
    const char* magic = nullptr;
    ULONG streamCount = 0;
    if (!cursor.Take(sizeof kMagic, magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
        reason = "it does not start with a package header";
        return false;
    }
    if (!cursor.U32(streamCount) || streamCount > kMostStreams) {
        reason = "it does not hold a stream count of at most " + std::to_string(kMostStreams);
        return false;
    }
    PackageFileContents read;
    std::set<GUID, GuidLess> names;
    for (ULONG i = 0; i < streamCount; ++i) {
        GUID name;
        ULONG length = 0;
        const char* at = nullptr;
        if (!cursor.Guid(name) || !cursor.U32(length)) {
            reason = "it ends inside the header of stream " + std::to_string(i + 1);
            return false;
        }
        // Streams are looked up by name later, so a second one of the same name would silently
        // replace the first.
        if (!names.insert(name).second) {
            reason = "stream " + std::to_string(i + 1) + " has the name of an earlier one";
            return false;
        }
        if (length > kLargestStream) {
            reason =
                "stream " + std::to_string(i + 1) + " is longer than " + standin::SizeText(kLargestStream);
            return false;
        }
        // The bytes must be present before the vector is made, so a false length cannot cause a
        // large allocation.
        if (!cursor.Take(length, at)) {
            reason = "it ends inside stream " + std::to_string(i + 1);
            return false;
        }
        read.streams.emplace_back(name, std::vector<BYTE>(at, at + length));
    }
    // The objects take what the package holds; their length is bounded by the bytes that follow it.
    ULONG objectLength = 0;
    const char* objects = nullptr;
    if (!cursor.U32(objectLength) || !cursor.Take(objectLength, objects)) {
        reason = "it ends before its objects";
        return false;
    }
    if (!cursor.AtEnd()) {
        reason = "it holds bytes after its end";
        return false;
    }
    // The offset is taken before the move, while both pointers refer to the same buffer. Keeping
    // the whole string with an offset spares a copy of the objects; without streams they start at
    // 16.
    read.objectFileStart = static_cast<size_t>(objects - bytes.data());
    read.objectFile = std::move(bytes);
    contents = std::move(read);
    return true;
}

} // namespace ombrio
