/*
 * Runs a two-page wizard through scripted answers and checks the order in which the sheet calls
 * its pages. The page classes append to a shared list of calls before passing on to the base
 * class, and the tests compare that list with the expected walk. The answers must be scripted
 * before DoModal, which returns only when the wizard has ended; the recorded prompts then show the
 * titles and buttons each step offered.
 */
#include "testing/window_test.h"

#include <afxdlgs.h>
#include <standin/controls.h>

#include <gtest/gtest-spi.h>

namespace {

// Both page classes write here, so SetUp has to empty it or one test would see the calls of
// another.
std::vector<std::string> calls;

// The add-axis wizard's shape: page one asks for its buttons when activated, page two finishes.
class CPageOne : public CPropertyPage {
public:
    CPageOne() : CPropertyPage(798) {}
    BOOL OnSetActive() override {
        calls.push_back("one active");
        // Posted rather than sent, so the sheet learns of it when DoModal pumps the queue, still
        // ahead of the prompt for this page.
        GetParent()->PostMessage(PSM_SETWIZBUTTONS, 0, nextEnabled ? PSWIZB_NEXT : 0);
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override {
        calls.push_back("one kill");
        return CPropertyPage::OnKillActive();
    }
    LRESULT OnWizardNext() override {
        calls.push_back("one next");
        return CPropertyPage::OnWizardNext();
    }
    void DoDataExchange(CDataExchange* pDX) override { DDX_LBIndex(pDX, 1227, selection); }
    bool nextEnabled = true;
    int selection = -1;
};

class CPageTwo : public CPropertyPage {
public:
    CPageTwo() : CPropertyPage(799) {}
    BOOL OnSetActive() override {
        calls.push_back("two active");
        static_cast<CPropertySheet*>(GetParent())->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
        return CPropertyPage::OnSetActive();
    }
    BOOL OnWizardFinish() override {
        calls.push_back("two finish");
        // The counter is 0 at the first call, which gives false, and 1 at the second, which gives
        // true and ends the wizard.
        return finishes++ > 0; // the first Finish stays on the page
    }
    int finishes = 0;
};

class CTestWizard : public CPropertySheet {
public:
    CTestWizard() : CPropertySheet("This is ignored", nullptr, 0) {
        AddPage(&one);
        AddPage(&two);
        SetWizardMode();
    }
    CPageOne one;
    CPageTwo two;
};

class Wizards : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        calls.clear();
    }
};

TEST_F(Wizards, NextBackAndFinishWalkThePages) {
    CTestWizard wizard;
    responder.WizardAction([](const standin::Prompt& prompt) {
        EXPECT_EQ(prompt.caption, "Add Axis...") << "a wizard's title is its page's";
        char title[32] = {};
        // The prompt's window is the page, so its parent is the sheet, whose title GoTo has set
        // from the page.
        GetWindowTextA(GetParent(prompt.window), title, sizeof title);
        EXPECT_STREQ(title, "Add Axis...");
        EXPECT_EQ(prompt.text, "Add Axis...");
        EXPECT_EQ(prompt.style, static_cast<UINT>(PSWIZB_NEXT)) << "the page's posted buttons";
        // The list box starts empty. The item added and selected here has index 0, which leaving
        // the page must store in its selection member.
        SendMessageA(GetDlgItem(prompt.window, 1227), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("BV-R810"));
        standin::UserSelectItem(GetDlgItem(prompt.window, 1227), 0);
        return ID_WIZNEXT;
    });
    responder.WizardAnswer(ID_WIZBACK)
        .WizardAnswer(ID_WIZNEXT)
        .WizardAnswer(ID_WIZFINISH)
        .WizardAnswer(ID_WIZFINISH);
    EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
    // The answers are Next, Back, Next, Finish, Finish. Page two adds nothing on Back, as it
    // overrides neither OnWizardBack nor OnKillActive.
    const std::vector<std::string> expected{"one active", "one next",  "one kill", "two active",
                                            "one active", "one next",  "one kill", "two active",
                                            "two finish", "two finish"};
    EXPECT_EQ(calls, expected) << "Back returns to page one; the first Finish stays";
    EXPECT_EQ(wizard.one.selection, 0) << "page one's data were read when it was left";
    const std::vector<standin::Prompt> pages =
        standin::ScriptedResponder::PromptsOf(standin::PromptKind::Wizard);
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_EQ(pages[1].text, "Name and number your axes:");
    EXPECT_EQ(pages[1].style, static_cast<UINT>(PSWIZB_BACK | PSWIZB_FINISH));
    EXPECT_EQ(wizard.m_hWnd, nullptr);
    EXPECT_EQ(wizard.one.m_hWnd, nullptr) << "the pages' windows went with the sheet";
}

TEST_F(Wizards, CancelEndsTheWizard) {
    CTestWizard wizard;
    responder.WizardAnswer(IDCANCEL);
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    // Cancelling goes through OnQueryCancel and OnCancel, not OnKillActive, so no kill is
    // recorded.
    EXPECT_EQ(calls, (std::vector<std::string>{"one active"}));
}

TEST_F(Wizards, ADisabledButtonCannotBePressed) {
    CTestWizard wizard;
    wizard.one.nextEnabled = false;
    INT_PTR result = 0;
    // The inner responder lives and dies inside the macro's statement, so the failure it reports
    // is caught here as the expected one.
    EXPECT_NONFATAL_FAILURE(
        {
            standin::ScriptedResponder script;
            script.WizardAnswer(ID_WIZNEXT);
            result = wizard.DoModal();
        },
        "unexpected prompt: wizard \"Add Axis...\", page \"Add Axis...\" [cancel]");
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(calls, (std::vector<std::string>{"one active"})) << "Next never reached the page";
}

} // namespace
