// ShellExecuteA: a result of 32 or less is the error of an operation that did not start.
#include <conformance.h>

#include <shellapi.h>

namespace {

TEST(ShellExecute, AFileThatDoesNotExistIsNotOpened) {
    const conformance::TemporaryFolder folder("shell-execute");
    const HINSTANCE result =
        ShellExecuteA(nullptr, "open", folder.Path("missing.txt").c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    EXPECT_LE(reinterpret_cast<ULONG_PTR>(result), 32u);
}

} // namespace
