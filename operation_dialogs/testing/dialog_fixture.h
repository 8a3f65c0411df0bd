// Fixture of the operation dialogs' tests: the stand-in store with the staged data dictionary, the
// simulated machine, the maker's libraries bound from the staged driver folder (the configuration-
// dialog library loaded as the host loads it), the module's templates and texts from the test program
// under its module state, and a scripted responder.
#pragma once

#include "delay_load/library_search.h"

#include <afxwin.h>
#include <standin/axivaneconfig.h>
#include <standin/axvinit.h>
#include <standin/driver.h>
#include <standin/kernel32.h>
#include <standin/responder_testing.h>
#include <standin/store.h>

#include <gtest/gtest.h>

#include <string>

namespace dialog_fixture {

class OperationDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        standin::store::Reset();
        standin::store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
        standin::driver::Reset();
        standin::axvinit::Reset();
        standin::config::ClearDialogCalls();
        if (GetDelayLoadSearchDirectories().empty())
            AddDelayLoadSearchDirectory(standin::ToWindowsPath(STAGE_DRIVER) + "\\");
        AfxGetStaticModuleState()->m_hCurrentResourceHandle = GetModuleHandleA(nullptr);
        dialogLibrary = LoadLibraryA((standin::ToWindowsPath(STAGE_DRIVER) + "\\AxivaneConfig.dll").c_str());
        ASSERT_NE(dialogLibrary, nullptr);
    }
    void TearDown() override {
        FreeLibrary(dialogLibrary);
        standin::store::Reset();
    }

    static std::string Text(HWND window) {
        char text[256] = {};
        GetWindowTextA(window, text, sizeof text);
        return text;
    }

    AFX_MAINTAIN_STATE2 moduleState{AfxGetStaticModuleState()};
    standin::ScriptedResponder responder;
    HMODULE dialogLibrary = nullptr;
};

} // namespace dialog_fixture
