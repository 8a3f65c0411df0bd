#include "package_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace ombrio {

namespace {

constexpr char kMagic[8] = {'O', 'B', 'P', 'A', 'C', 'K', 'G', '1'};
constexpr ULONG kMostStreams = 1024;
constexpr ULONG kLargestStream = 16u << 20;
constexpr ULONG kLargestObjectFile = 64u << 20;

void PutU32(std::string& out, ULONG value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutGuid(std::string& out, const GUID& id) {
    PutU32(out, id.Data1);
    out.push_back(static_cast<char>(id.Data2 & 0xFF));
    out.push_back(static_cast<char>(id.Data2 >> 8));
    out.push_back(static_cast<char>(id.Data3 & 0xFF));
    out.push_back(static_cast<char>(id.Data3 >> 8));
    out.append(reinterpret_cast<const char*>(id.Data4), sizeof id.Data4);
}

class Cursor {
public:
    explicit Cursor(const std::string& bytes) : bytes_(bytes) {}

    bool Take(size_t n, const char*& at) {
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
    std::string out(kMagic, sizeof kMagic);
    PutU32(out, static_cast<ULONG>(contents.streams.size()));
    for (const auto& [name, bytes] : contents.streams) {
        PutGuid(out, name);
        PutU32(out, static_cast<ULONG>(bytes.size()));
        out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    PutU32(out, static_cast<ULONG>(contents.objectFile.size()));
    out += contents.objectFile;
    return out;
}

bool ParsePackageFile(const std::string& bytes, PackageFileContents& contents) {
    Cursor cursor(bytes);
    const char* magic = nullptr;
    ULONG streamCount = 0;
    if (!cursor.Take(sizeof kMagic, magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
        !cursor.U32(streamCount) || streamCount > kMostStreams)
        return false;
    PackageFileContents read;
    std::set<GUID, GuidLess> names;
    for (ULONG i = 0; i < streamCount; ++i) {
        GUID name;
        ULONG length = 0;
        const char* at = nullptr;
        if (!cursor.Guid(name) || !names.insert(name).second || !cursor.U32(length) ||
            length > kLargestStream || !cursor.Take(length, at))
            return false;
        read.streams.emplace_back(name, std::vector<BYTE>(at, at + length));
    }
    ULONG objectLength = 0;
    const char* objects = nullptr;
    if (!cursor.U32(objectLength) || objectLength > kLargestObjectFile ||
        !cursor.Take(objectLength, objects) || !cursor.AtEnd())
        return false;
    read.objectFile.assign(objects, objectLength);
    contents = std::move(read);
    return true;
}

HRESULT ReadWholeFile(const std::string& posixPath, size_t largest, std::string& bytes) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(posixPath.c_str(), "rb"), std::fclose);
    if (!file)
        return errno == ENOENT ? STG_E_FILENOTFOUND : STG_E_ACCESSDENIED;
    std::string read;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        read.append(chunk, n);
        if (read.size() > largest)
            return STG_E_MEDIUMFULL;
    }
    if (std::ferror(file.get()))
        return STG_E_ACCESSDENIED;
    bytes = std::move(read);
    return S_OK;
}

HRESULT WriteWholeFile(const std::string& posixPath, const std::string& bytes) {
    size_t slash = posixPath.rfind('/');
    std::string temporary =
        (slash == std::string::npos ? std::string(".") : posixPath.substr(0, slash)) + "/.ombrio-XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
        return STG_E_ACCESSDENIED;
    bool written = true;
    for (size_t done = 0; written && done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        done += written ? static_cast<size_t>(n) : 0;
    }
    written = fchmod(fd, 0644) == 0 && written;
    written = ::close(fd) == 0 && written;
    if (!written || std::rename(temporary.c_str(), posixPath.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return STG_E_MEDIUMFULL;
    }
    return S_OK;
}

} // namespace ombrio
