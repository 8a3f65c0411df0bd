// The firmware check as the module binds it, by name from the library file.
#include <QuelDown.h>
#include <standin/driver.h>
#include <standin/kernel32.h>

#include <gtest/gtest.h>

namespace {

// Loads the library from its file and binds the check by name, then compares its answers with
// boards set up in the simulated machine. One board stands for each firmware state, and two more
// numbers have no board behind them.
TEST(FirmwareCheck, AnswersEachBoardsFirmwareState) {
    using standin::driver::Firmware;
    standin::driver::Reset();
    standin::driver::AddBoard({.id = 1, .firmware = Firmware::Current});
    standin::driver::AddBoard({.id = 2, .firmware = Firmware::UpdateAdvised});
    standin::driver::AddBoard({.id = 3, .firmware = Firmware::UpdateRequired});
    standin::driver::AddBoard({.id = 4, .firmware = Firmware::Wrong});
    HMODULE library = LoadLibraryA(standin::ToWindowsPath(QUELDOWN_PATH).c_str());
    ASSERT_NE(library, nullptr);
    auto check =
        reinterpret_cast<decltype(&CheckFirmwareVersion)>(GetProcAddress(library, "CheckFirmwareVersion"));
    ASSERT_NE(check, nullptr);
    // Ordinal 1 has to lead to the same function as the name.
    EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCEA(1)), reinterpret_cast<FARPROC>(check));
    // Board 5 was never added. 0x101 has the low byte of board 1, so an answer of current would
    // show the number cut to eight bits.
    const std::pair<ULONG, LONG> cases[] = {{1, QUELDOWN_FIRMWARE_CURRENT}, {2, QUELDOWN_UPDATE_ADVISED},
                                            {3, QUELDOWN_UPDATE_REQUIRED},  {4, QUELDOWN_WRONG_FIRMWARE},
                                            {5, QUELDOWN_NO_BOARD},         {0x101, QUELDOWN_NO_BOARD}};
    for (const auto& [board, answer] : cases)
        EXPECT_EQ(check(board), answer) << board;
    FreeLibrary(library);
    standin::driver::Reset();
}

} // namespace
