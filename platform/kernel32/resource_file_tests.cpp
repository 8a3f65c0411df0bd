// The binary resource format as the reader takes it: entries with numbers and names, and every way the
// bytes can end or lie refused.
#include "resource_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// An entry: its data size and header size, its type and name (a number or a text), the rest of the
// header, its data, aligned.
class ResourceBytes {
public:
    ResourceBytes& Entry(const std::u16string& type, WORD typeId, const std::u16string& name, WORD nameId,
                         WORD language, const std::vector<BYTE>& data) {
        std::vector<BYTE> header;
        Key(header, type, typeId);
        Key(header, name, nameId);
        header.resize((header.size() + 8 + 3) / 4 * 4 - 8);
        const WORD tail[] = {0, 0, 0x1030, language, 0, 0, 0, 0};
        Append(header, tail, sizeof tail);
        const DWORD sizes[] = {static_cast<DWORD>(data.size()), static_cast<DWORD>(header.size() + 8)};
        Append(bytes_, sizes, sizeof sizes);
        bytes_.insert(bytes_.end(), header.begin(), header.end());
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        bytes_.resize((bytes_.size() + 3) / 4 * 4);
        return *this;
    }
    std::vector<BYTE>& Bytes() { return bytes_; }

private:
    static void Append(std::vector<BYTE>& to, const void* from, size_t size) {
        const auto* at = static_cast<const BYTE*>(from);
        to.insert(to.end(), at, at + size);
    }
    static void Key(std::vector<BYTE>& header, const std::u16string& text, WORD id) {
        if (text.empty()) {
            const WORD number[] = {0xFFFF, id};
            Append(header, number, sizeof number);
            return;
        }
        Append(header, text.c_str(), 2 * (text.size() + 1));
    }

    std::vector<BYTE> bytes_;
};

ResourceBytes TwoEntries() {
    ResourceBytes file;
    file.Entry(u"", 0, u"", 0, 0, {}) // the empty entry a file begins with
        .Entry(u"", 6, u"", 34, 0x409, {1, 2, 3})
        .Entry(u"html", 0, u"page", 0, 0x407, {4, 5, 6, 7, 8});
    return file;
}

TEST(ResourceFile, ReadsEntriesByNumberAndByUpperCaseName) {
    ResourceBytes file = TwoEntries();
    const std::vector<BYTE>& bytes = file.Bytes();
    const auto entries = standin::ReadResourceFile(bytes.data(), bytes.size());
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u) << "the empty entry is left out";
    EXPECT_EQ((*entries)[0].type.id, 6u);
    EXPECT_EQ((*entries)[0].name.id, 34u);
    EXPECT_EQ((*entries)[0].language, 0x409u);
    EXPECT_EQ(std::vector<BYTE>((*entries)[0].data, (*entries)[0].data + (*entries)[0].size),
              (std::vector<BYTE>{1, 2, 3}));
    EXPECT_EQ((*entries)[1].type.text, u"HTML");
    EXPECT_EQ((*entries)[1].name, standin::ResourceKeyOf("Page"));
    EXPECT_EQ((*entries)[1].size, 5u);
    EXPECT_EQ(standin::ResourceKeyOf("#34"), (*entries)[0].name);
    EXPECT_EQ(standin::ResourceKeyOf(MAKEINTRESOURCEA(34)), (*entries)[0].name);
}

TEST(ResourceFile, RefusesBytesThatEndEarlyOrLie) {
    const std::vector<BYTE> whole = TwoEntries().Bytes();
    const size_t second = 32; // where the second entry begins
    const struct {
        const char* what;
        size_t offset; // of the 32-bit word set, or SIZE_MAX for none
        DWORD value;
        size_t size; // the bytes kept
    } cases[] = {
        {"a header cut short", SIZE_MAX, 0, second + 20},
        {"data beyond the end", second, 1000, whole.size()},
        {"a header beyond the end", second + 4, 0x10000, whole.size()},
        {"a header too short for its fields", second + 4, 12, whole.size()},
        {"a data size that wraps round", second, 0xFFFFFFF0, whole.size()},
        {"the last entry cut short", SIZE_MAX, 0, whole.size() - 12},
    };
    for (const auto& c : cases) {
        std::vector<BYTE> bytes = whole;
        if (c.offset != SIZE_MAX)
            std::memcpy(bytes.data() + c.offset, &c.value, sizeof c.value);
        bytes.resize(c.size);
        EXPECT_FALSE(standin::ReadResourceFile(bytes.data(), bytes.size())) << c.what;
    }
    EXPECT_TRUE(standin::ReadResourceFile(whole.data(), 0)) << "no bytes are no entries";
}

} // namespace
