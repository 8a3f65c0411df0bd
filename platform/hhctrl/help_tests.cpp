/*
 * Checks the path of a help request: HtmlHelpA reads the control's file from the registry, loads
 * it and calls its entry, which asks the scripted responder and makes a window if the answer
 * allows it. HtmlHelpA keeps the entry it found for the life of the process, so the tests that
 * expect no earlier load or no control need a process in which no call has found it yet.
 */
#include <htmlhelp.h>
#include <standin/advapi32.h>
#include <standin/kernel32.h>
#include <standin/responder_testing.h>

#include <gtest/gtest-spi.h>

#include <cstdlib>

namespace {

using standin::PromptKind;
using standin::ScriptedResponder;

// Must stay equal to the key HtmlHelpA looks up; the file is the key's default value, hence the
// empty value name.
constexpr const char* kServerKey = "CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32";

std::string ControlPath() {
    return standin::ToWindowsPath(HELP_CONTROL_FILE);
}

void RegisterControl() {
    standin::SetRegistryString(HKEY_CLASSES_ROOT, kServerKey, "", ControlPath());
}

// Names are compared exactly, so a load of the same file under another spelling is not counted.
size_t ControlLoads() {
    size_t loads = 0;
    for (const standin::LoadAttempt& attempt : standin::LoadAttempts())
        loads += attempt.name == ControlPath();
    return loads;
}

TEST(HtmlHelp, TheRegisteredControlIsLoadedOnFirstUseAndShowsTheRequest) {
    ScriptedResponder responder;
    RegisterControl();
    EXPECT_EQ(ControlLoads(), 0u) << "nothing is loaded before the first call";
    // The answers serve the two calls in order: IDOK yields a window, IDCANCEL a null handle.
    responder.HelpAnswer(IDOK).HelpAnswer(IDCANCEL);
    HWND owner = GetDesktopWindow();
    HWND viewer = HtmlHelpA(owner, "Z:\\opt\\Axivane\\Help\\axivane.chm", HH_HELP_CONTEXT, 7);
    EXPECT_NE(viewer, nullptr);
    EXPECT_TRUE(IsWindow(viewer));
    EXPECT_EQ(HtmlHelpA(nullptr, "Z:\\doc\\ref.chm", HH_DISPLAY_TOC, 0), nullptr) << "the help did not open";
    EXPECT_EQ(ControlLoads(), 1u);
    const std::vector<standin::Prompt> prompts = ScriptedResponder::PromptsOf(PromptKind::Help);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].owner, owner);
    EXPECT_EQ(prompts[0].path, "Z:\\opt\\Axivane\\Help\\axivane.chm");
    EXPECT_EQ(prompts[0].style, static_cast<UINT>(HH_HELP_CONTEXT));
    EXPECT_EQ(prompts[0].data, 7u);
    EXPECT_EQ(standin::Describe(prompts[1]), "help \"Z:\\doc\\ref.chm\" (command 0x1, data 0x0) [ok/cancel]");
}

TEST(HtmlHelp, TheControlExportsItsEntryByOrdinal) {
    HMODULE control = LoadLibraryA(ControlPath().c_str());
    ASSERT_NE(control, nullptr);
    EXPECT_NE(GetProcAddress(control, MAKEINTRESOURCEA(14)), nullptr);
    FreeLibrary(control);
}

TEST(HtmlHelp, WithoutARegisteredControlNoHelpIsShown) {
    ScriptedResponder responder;
    standin::ClearRegistry();
    EXPECT_EQ(HtmlHelpA(nullptr, "Z:\\a.chm", HH_DISPLAY_TOPIC, 0), nullptr);
    // Now the key exists but its file cannot be loaded; both failures end before the responder is
    // asked, so no prompt is recorded.
    standin::SetRegistryString(HKEY_CLASSES_ROOT, kServerKey, "", "Z:\\nowhere\\hhctrl.ocx");
    EXPECT_EQ(HtmlHelpA(nullptr, "Z:\\a.chm", HH_DISPLAY_TOPIC, 0), nullptr);
    EXPECT_TRUE(standin::Prompts().empty());
    // A failed look-up is not remembered, which lets the next call find the control.
    RegisterControl();
    responder.HelpAnswer();
    EXPECT_NE(HtmlHelpA(nullptr, "Z:\\a.chm", HH_DISPLAY_TOPIC, 0), nullptr) << "found once registered";
}

TEST(HtmlHelp, TheStagedRegistryNamesTheStagedControl) {
    const char* stage = std::getenv("BV_STAGE");
    ASSERT_NE(stage, nullptr);
    ASSERT_TRUE(standin::LoadRegistryFile(standin::ToWindowsPath(std::string(stage) + "/registry.reg")));
    EXPECT_EQ(standin::GetRegistryString(HKEY_CLASSES_ROOT, kServerKey, ""), ControlPath());
}

TEST(HtmlHelp, AnUnscriptedHelpRequestFailsTheTest) {
    RegisterControl();
    // The responder lives inside the statement so that its failure is caught there; the expected
    // text need only be part of the message.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedResponder responder;
            HtmlHelpA(nullptr, "Z:\\a.chm", HH_DISPLAY_TOPIC, 0);
        },
        "unexpected prompt: help \"Z:\\a.chm\"");
}

} // namespace
