// MFC's CString: a value with its own text.
#include <afx.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CString, IsAValueWithItsOwnText) {
    char buffer[] = "Z:\\docs";
    CString path(buffer);
    buffer[0] = 'C';
    EXPECT_STREQ(static_cast<LPCSTR>(path), "Z:\\docs") << "the text is copied";
    CString joined = path + "\\AxivaneCRefHelp.chm";
    EXPECT_EQ(joined, "Z:\\docs\\AxivaneCRefHelp.chm");
    // The escaped backslash is one character, so the length is 2 + 1 + 4 = 7.
    EXPECT_EQ(path.GetLength(), 7);
    EXPECT_EQ(std::strlen(joined), static_cast<size_t>(joined.GetLength()));

    // Appending to the copy must leave joined alone, whether or not the two share a buffer until
    // then.
    CString copy = joined;
    copy += "x";
    EXPECT_EQ(joined, "Z:\\docs\\AxivaneCRefHelp.chm") << "a copy changes alone";
    EXPECT_TRUE(CString().IsEmpty());
    // A null pointer is accepted as an empty text.
    EXPECT_TRUE(CString(nullptr).IsEmpty());
    EXPECT_FALSE(copy == joined);
}

} // namespace
