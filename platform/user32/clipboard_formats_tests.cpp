// Why the stand-in refuses to register a clipboard format without a name.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

TEST(RegisterClipboardFormat, AMissingNameIsAnInvalidParameter) {
    SetLastError(0);
    EXPECT_EQ(RegisterClipboardFormatA(nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

} // namespace
