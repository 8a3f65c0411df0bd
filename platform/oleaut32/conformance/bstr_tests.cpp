// BSTRs and their length prefix, and the pending error object of a thread.
#include <conformance.h>

#include <oleauto.h>

#include <cstring>

namespace {

// Checks the layout and lengths of BSTRs, how null and empty differ, replacement, odd byte
// lengths, and then the thread's pending error object. Strings are released with SysFreeString,
// and the error test passes one object through SetErrorInfo and GetErrorInfo while dropping its
// own references.
TEST(BStr, CarriesItsByteLengthAndATerminator) {
    BSTR text = SysAllocString(L"local");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 5u);
    EXPECT_EQ(SysStringByteLen(text), 5u * sizeof(OLECHAR));
    // The prefix holds bytes, not characters, and sits directly before the text.
    EXPECT_EQ(reinterpret_cast<UINT32*>(text)[-1], 5u * sizeof(OLECHAR));
    EXPECT_EQ(text[5], L'\0');
    SysFreeString(text);
}

TEST(BStr, NullAndEmpty) {
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
    BSTR empty = SysAllocString(L"");
    // An empty string is a real allocation, unlike the null that a null source gives.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(empty);
    // The length is passed in, so the null in the middle counts as a character.
    BSTR embedded = SysAllocStringLen(L"a\0b", 3);
    EXPECT_EQ(SysStringLen(embedded), 3u);
    SysFreeString(embedded);
}

TEST(BStr, ReallocationReplacesTheText) {
    BSTR text = SysAllocString(L"old");
    ASSERT_TRUE(SysReAllocString(&text, L"replacement"));
    EXPECT_STREQ(text, L"replacement");
    EXPECT_EQ(SysStringLen(text), 11u);
    SysFreeString(text);
}

TEST(BStr, AByteLengthMayBeOddAndIsTerminated) {
    BSTR bytes = SysAllocStringByteLen("abc", 3);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(SysStringByteLen(bytes), 3u);
    EXPECT_EQ(SysStringLen(bytes), 3u / sizeof(OLECHAR)) << "the whole characters";
    const auto* raw = reinterpret_cast<const char*>(bytes);
    EXPECT_EQ(std::memcmp(raw, "abc", 3), 0);
    // Two zero bytes after the third make a whole wide terminator, though it starts at an odd
    // offset.
    EXPECT_EQ(raw[3], '\0');
    EXPECT_EQ(raw[4], '\0');
    SysFreeString(bytes);
}

TEST(ErrorInfo, PendingObjectIsHandedOverOnce) {
    ICreateErrorInfo* create = nullptr;
    ASSERT_EQ(CreateErrorInfo(&create), S_OK);
    create->SetDescription(const_cast<LPOLESTR>(L"store failed"));
    IErrorInfo* info = nullptr;
    ASSERT_EQ(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)), S_OK);
    // With the ErrorObject of error_info.cpp the count goes from 2 to 1 here, to 2 in SetErrorInfo
    // and back to 1 after info is released. GetErrorInfo hands over that last reference, and
    // releasing pending destroys the object.
    create->Release();
    SetErrorInfo(0, info);
    info->Release();

    IErrorInfo* pending = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &pending), S_OK);
    BSTR description = nullptr;
    pending->GetDescription(&description);
    EXPECT_STREQ(description, L"store failed");
    SysFreeString(description);
    pending->Release();
    // The first call emptied the slot, so the second finds nothing and sets the output to null.
    EXPECT_EQ(GetErrorInfo(0, &pending), S_FALSE);
    EXPECT_EQ(pending, nullptr);
}

} // namespace
