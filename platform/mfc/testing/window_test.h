// The fixture of the window tests: the tests' module state with the test resources as its resource
// module, a scripted responder, and a top-level window to put children in.
#pragma once

#include <afxwin.h>
#include <standin/responder_testing.h>

#include <gtest/gtest.h>

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        resources = LoadLibraryA(MFC_TEST_RESOURCES_WINDOWS_PATH().c_str());
        ASSERT_NE(resources, nullptr);
        AfxSetResourceHandle(resources);
        ASSERT_TRUE(top.CreateEx(0, nullptr, "Top", WS_POPUP, CRect(0, 0, 640, 480), nullptr, 0));
    }
    void TearDown() override {
        top.DestroyWindow();
        FreeLibrary(resources);
    }
    static std::string MFC_TEST_RESOURCES_WINDOWS_PATH();
    static std::string Text(HWND hwnd) {
        char text[256] = {};
        GetWindowTextA(hwnd, text, sizeof text);
        return text;
    }
    static std::string ClassOf(HWND hwnd) {
        char name[64] = {};
        GetClassNameA(hwnd, name, sizeof name);
        return name;
    }
    static CRect WindowRectIn(HWND hwnd, HWND parent) {
        CRect rect;
        GetWindowRect(hwnd, &rect);
        MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&rect), 2);
        return rect;
    }

    AFX_MAINTAIN_STATE2 state{AfxGetStaticModuleState()};
    standin::ScriptedResponder responder;
    HINSTANCE resources = nullptr;
    CWnd top;
};
