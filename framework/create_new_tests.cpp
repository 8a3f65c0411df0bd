/*
 * Tests two COM classes of the create-new framework: the wizard that lists and creates entries,
 * and the page that drives a window object. The wizard tests replace its overridable methods with
 * ones that log each call and give back preset entries or answers, then compare that log and the
 * outputs with what is expected. The page tests do the same with a window class whose log is a
 * global, because the window objects are gone before some of the checks run. Both fixtures hold
 * their objects by explicit references. They also watch live counts, of memory blocks and strings
 * for the wizard and of module locks for the page, so a leaked result or object fails a test.
 */
#include "framework/create_new_page.h"
#include "framework/create_new_wizard.h"
#include "utility/guid_text.h"

#include "framework/item_info.h"
#include "framework/provider.h"
#include "framework/testing/ansi_text.h"
#include "framework/testing/fake_host.h"
#include "utility/hresult_error.h"

#include <standin/com.h>
#include <standin/mfc.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Written out here instead of taken from the category header, so a changed value there does not
// silently change the expectation with it.
constexpr GUID kMotionCategory = GuidFromText("{76EBE674-97A2-4B83-98CB-387D1B9E7C56}");
constexpr GUID kUnknownCategory = GuidFromText("{11111111-2222-4333-8444-555555555555}");
constexpr GUID kVirtualController = GuidFromText("{F2F2A584-0B1C-4D2E-9F30-4A5B6C7D8E9F}");
constexpr GUID kSecond = GuidFromText("{0A1B2C3D-4E5F-4061-8273-8495A6B7C8D9}");
constexpr GUID kCreatedObject = GuidFromText("{C0FFEE00-1234-4567-89AB-CDEF01234567}");
constexpr ULONG kEntryText = 530;
constexpr LONG kEntryIcon = 103;
// Both icon handles are made-up numbers that are only compared. They must differ, because the
// entry test tells a loaded icon from a directly given one by the value alone.
const HICON kProviderIcon = reinterpret_cast<HICON>(0x5103);
const HICON kOwnIcon = reinterpret_cast<HICON>(0x7001);

// A provider whose module has the entry's text and icon.
class ResourceProvider : public CobProvider {
public:
    // An id other than kEntryText gives length 0, and strncpy then fills the whole buffer with
    // zeros, so the caller reads an empty string.
    int LoadString(UINT id, LPSTR buffer, int size) override {
        const char* text = id == kEntryText ? "Virtual Controller" : "";
        std::strncpy(buffer, text, size_t(size));
        return int(std::strlen(text));
    }
    HICON LoadImage(WORD id) override { return id == kEntryIcon ? kProviderIcon : nullptr; }
};

// A wizard whose hooks record their calls and add the entries a test gives them.
class CTestWizard : public CobCreateNewWizard {
public:
    // Each override passes its own number on, so the log shows which of the seven was chosen for a
    // category.
    HRESULT CategoryHook1(std::vector<CreateNewEntry>* entries) override { return Hook(1, entries); }
    HRESULT CategoryHook2(std::vector<CreateNewEntry>* entries) override { return Hook(2, entries); }
    HRESULT CategoryHook3(std::vector<CreateNewEntry>* entries) override { return Hook(3, entries); }
    HRESULT CategoryHook4(std::vector<CreateNewEntry>* entries) override { return Hook(4, entries); }
    HRESULT CategoryHook5(std::vector<CreateNewEntry>* entries) override { return Hook(5, entries); }
    HRESULT CategoryHook6(std::vector<CreateNewEntry>* entries) override { return Hook(6, entries); }
    HRESULT CategoryHook7(std::vector<CreateNewEntry>* entries) override { return Hook(7, entries); }
    // The entries go into the list before the throw, so a failing call leaves a partly filled list
    // behind and the caller has to drop it. The E_FAIL at the end is deliberate input too: the
    // tests expect S_OK from GetEntries, so this return value must not decide its answer.
    HRESULT AddCreateNewEntries(std::vector<CreateNewEntry>* entries, GUID category) override {
        heard.push_back(category == kMotionCategory ? "add motion" : "add other");
        entries->insert(entries->end(), added.begin(), added.end());
        if (throwing)
            throw std::runtime_error("no entries");
        return E_FAIL;
    }
    // Keeps the caller's pointers without writing through them. A test can then compare addresses
    // and see that the very same output arguments arrived.
    STDMETHODIMP Begin(GUID itemType, DWORD* wizardData, IobCreateNewPage** firstPage) override {
        begunWith = itemType;
        begunData = wizardData;
        begunPage = firstPage;
        return S_OK;
    }
    // Logs whether the GUID came in as zero before overwriting it, which is how the Finish test
    // sees the value its caller started with. newObject is read at once, so it must not be null.
    STDMETHODIMP CreateObject(DWORD_PTR argument, GUID* newObject) override {
        heard.push_back("create " + std::to_string(argument) + (*newObject == GUID_NULL ? " zero" : " set"));
        *newObject = kCreatedObject;
        return createAnswer;
    }
    // E_NOTIMPL differs from the E_FAIL of the base class, so a test can tell that this override
    // gave the answer.
    STDMETHODIMP Cancel(DWORD_PTR argument) override {
        heard.push_back("cancel " + std::to_string(argument));
        return E_NOTIMPL;
    }

    // The calls in the order they came, as short texts. A test that calls GetEntries several times
    // clears it in between.
    std::vector<std::string> heard;
    std::vector<CreateNewEntry> hooked;
    std::vector<CreateNewEntry> added;
    bool throwing = false;
    HRESULT createAnswer = S_OK;
    GUID begunWith{};
    DWORD* begunData = nullptr;
    IobCreateNewPage** begunPage = nullptr;

private:
    // Shared body of the seven hooks. It appends at the end, so entries already in the list keep
    // their place, and it answers E_FAIL for the same reason as AddCreateNewEntries.
    HRESULT Hook(int number, std::vector<CreateNewEntry>* entries) {
        heard.push_back("hook " + std::to_string(number));
        entries->insert(entries->end(), hooked.begin(), hooked.end());
        return E_FAIL;
    }
};

using WizardObject = CComObject<CTestWizard>;

// Gives each test an initialized provider and one wizard, both with a reference of the fixture's
// own. The site and host are members, so they outlive the provider's Terminate in TearDown.
class CreateNewWizard : public testing::Test {
protected:
    void SetUp() override {
        CComObject<ResourceProvider>::CreateInstance(&provider);
        provider->AddRef();
        provider->Initialize(&site, 0, &host, 0);
        WizardObject::CreateInstance(&wizard);
        wizard->AddRef();
        // The baselines are taken after the provider and wizard exist, so what those allocate
        // during setup is not charged to the test.
        blocks = standin::LiveTaskMemoryBlocks();
        strings = standin::LiveBStrings();
    }
    // Runs after the test body has returned, so its local records are already destroyed when the
    // blocks and strings are counted. A test that receives entries must free them itself or these
    // checks fail.
    void TearDown() override {
        wizard->Release();
        provider->Terminate();
        provider->Release();
        EXPECT_EQ(standin::LiveTaskMemoryBlocks(), blocks);
        EXPECT_EQ(standin::LiveBStrings(), strings);
    }
    // Each name is a string of its own and the array is one task memory block, so the names have
    // to go first, while the array can still be read. The icons are not destroyed, since they are
    // not real handles.
    static void FreeEntries(OBCREATENEWENTRY* entries, ULONG count) {
        for (ULONG i = 0; i < count; ++i)
            SysFreeString(entries[i].bstrName);
        CoTaskMemFree(entries);
    }
    // The three numbers differ so that a mix-up shows: wordA 1 and flags 4 must turn up in their
    // own fields, while wordB 77 must not appear in dwReserved, which is expected to be 0.
    // Entry(0, -1) gives an entry with neither text nor icon.
    static CreateNewEntry Entry(ULONG textId, LONG iconId, std::string text = "", HICON icon = nullptr) {
        CreateNewEntry entry;
        entry.textId = textId;
        entry.iconId = iconId;
        entry.itemType = kVirtualController;
        entry.secondGuid = kSecond;
        entry.wordA = 1;
        entry.wordB = 77;
        entry.flags = 4;
        entry.text = std::move(text);
        entry.icon = icon;
        return entry;
    }

    testing_support::RecordingSite site;
    testing_support::RecordingHost host;
    CComObject<ResourceProvider>* provider = nullptr;
    WizardObject* wizard = nullptr;
    long blocks = 0;
    long strings = 0;
};

// The count starts at 5 so that the check after both calls shows it was left alone, even by the
// call that did receive a valid count pointer.
TEST_F(CreateNewWizard, RefusesMissingOutputs) {
    ULONG count = 5;
    OBCREATENEWENTRY* entries = nullptr;
    EXPECT_EQ(wizard->GetEntries(kMotionCategory, nullptr, &entries), E_POINTER);
    EXPECT_EQ(wizard->GetEntries(kMotionCategory, &count, nullptr), E_POINTER);
    EXPECT_EQ(count, 5u);
    EXPECT_TRUE(wizard->heard.empty()) << "nothing else happens";
}

TEST_F(CreateNewWizard, AsksTheHookOfTheCategoryAndThenAlwaysAddCreateNewEntries) {
    const struct {
        GUID category;
        const char* hook;
    } cases[] = {
        {kMotionCategory, "hook 1"},
        {GuidFromText("{2914C7E3-7E51-4857-8CC0-A6064B406F76}"), "hook 2"},
        {GuidFromText("{2CFE91F2-EF48-4DF5-AE8F-E02980C1CFE3}"), "hook 3"},
        {GuidFromText("{B5DBFF19-0C7F-43D3-BF59-E999FA12A94C}"), "hook 4"},
        {GuidFromText("{DB0B6DC6-4B48-4DA2-9E8A-845585DE4BBE}"), "hook 5"},
        {GuidFromText("{8524F712-EF06-44CC-84CD-D7176E5EC872}"), "hook 6"},
        {GuidFromText("{0BECF518-F440-4C18-9306-307C9DC28DD5}"), "hook 7"},
    };
    for (const auto& c : cases) {
        wizard->heard.clear();
        // Count and pointer start with wrong values on purpose. With no entries preset, GetEntries
        // has to overwrite them with 0 and null rather than leave them as they were.
        ULONG count = 9;
        OBCREATENEWENTRY* entries = reinterpret_cast<OBCREATENEWENTRY*>(0x10);
        EXPECT_EQ(wizard->GetEntries(c.category, &count, &entries), S_OK) << c.hook;
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(entries, nullptr);
        const std::string added = c.category == kMotionCategory ? "add motion" : "add other";
        EXPECT_EQ(wizard->heard, (std::vector<std::string>{c.hook, added}));
    }
    wizard->heard.clear();
    ULONG count = 0;
    OBCREATENEWENTRY* entries = nullptr;
    EXPECT_EQ(wizard->GetEntries(kUnknownCategory, &count, &entries), S_OK);
    EXPECT_EQ(wizard->heard, std::vector<std::string>{"add other"}) << "an unknown category calls no hook";
}

TEST_F(CreateNewWizard, HandsOverTheEntriesOfTheHookAndOfAddCreateNewEntriesInOrder) {
    wizard->hooked = {Entry(kEntryText, kEntryIcon)};
    // Three forms of entry meet here. The hook's takes text 530 and icon 103 from the provider,
    // the next brings an ANSI text and its own icon, and the last has neither. The hook's entry
    // must come first in the result.
    wizard->added = {Entry(0, -1, testing_support::AnsiText(L"Kontroller \u00FC"), kOwnIcon), Entry(0, -1)};
    ULONG count = 0;
    OBCREATENEWENTRY* entries = nullptr;
    ASSERT_EQ(wizard->GetEntries(GuidFromText("{2914C7E3-7E51-4857-8CC0-A6064B406F76}"), &count, &entries),
              S_OK);
    // Stops the test on a wrong count, because the loop below uses the same index for expected,
    // which has three rows.
    ASSERT_EQ(count, 3u);
    const struct {
        const wchar_t* name;
        HICON icon;
    } expected[] = {{L"Virtual Controller", kProviderIcon}, {L"Kontroller \u00FC", kOwnIcon}, {L"", nullptr}};
    for (ULONG i = 0; i < count; ++i) {
        const OBCREATENEWENTRY& entry = entries[i];
        // An assertion that ends the test, since the next line builds a string from this pointer.
        // SysStringLen alone could not tell the cases apart, as it gives 0 for a null string as
        // well as for an empty one.
        ASSERT_NE(entry.bstrName, nullptr) << i << ": an empty text gives an empty name, not none";
        EXPECT_EQ(std::wstring(entry.bstrName, SysStringLen(entry.bstrName)), expected[i].name) << i;
        EXPECT_EQ(entry.hIcon, expected[i].icon) << i;
        EXPECT_EQ(entry.dwReserved, 0u) << i;
        EXPECT_EQ(entry.guidType, kVirtualController) << i;
        EXPECT_EQ(entry.guidSecond, kSecond) << i;
        EXPECT_EQ(entry.dwWordA, 1u) << i;
        EXPECT_EQ(entry.dwFlags, 4u) << i;
    }
    FreeEntries(entries, count);
}

// "lost" is already in the list when AddCreateNewEntries throws. The exception must come out as
// E_FAIL with no entries, and TearDown's counts show that nothing allocated on the way stays
// behind.
TEST_F(CreateNewWizard, AnswersAFailureOfItsHooksWithoutEntries) {
    wizard->added = {Entry(0, -1, "lost")};
    wizard->throwing = true;
    ULONG count = 0;
    OBCREATENEWENTRY* entries = nullptr;
    EXPECT_EQ(wizard->GetEntries(kMotionCategory, &count, &entries), E_FAIL);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(entries, nullptr);
}

TEST_F(CreateNewWizard, OfTheBaseCannotRun) {
    CComObject<CobCreateNewWizard>* plain = nullptr;
    ASSERT_EQ(CComObject<CobCreateNewWizard>::CreateInstance(&plain), S_OK);
    // CreateInstance hands back an object with no reference yet. This one is not the fixture's, so
    // the test takes a reference and gives it up at the end.
    plain->AddRef();
    DWORD data = 0;
    IobCreateNewPage* page = nullptr;
    GUID created = GUID_NULL;
    EXPECT_EQ(plain->Begin(kVirtualController, &data, &page), E_FAIL);
    EXPECT_EQ(plain->CreateObject(0, &created), E_FAIL);
    EXPECT_EQ(plain->Cancel(0), E_FAIL);
    EXPECT_EQ(plain->CancelWith(0, 0), E_FAIL);
    plain->Release();
}

// The recording Begin must get the GUID behind the pointer and the two output addresses unchanged.
// CancelWith(1, 2) logs "cancel 2", so the second argument is the one handed on, and Cancel's
// E_NOTIMPL comes back as it is.
TEST_F(CreateNewWizard, BeginsByPointerWithThePointedGuidAndPassesTheSecondArgumentToCancel) {
    GUID type = kVirtualController;
    DWORD data = 0;
    IobCreateNewPage* page = nullptr;
    EXPECT_EQ(wizard->BeginByPointer(0xDEAD, &type, &data, &page), S_OK);
    EXPECT_EQ(wizard->begunWith, kVirtualController);
    EXPECT_EQ(wizard->begunData, &data);
    EXPECT_EQ(wizard->begunPage, &page);
    EXPECT_EQ(wizard->CancelWith(1, 2), E_NOTIMPL);
    EXPECT_EQ(wizard->heard, std::vector<std::string>{"cancel 2"});
}

TEST_F(CreateNewWizard, FinishesByCreatingTheObjectAndHavingOmbrioCompleteItsRecord) {
    // The site's callback notes the object GUID at the moment of completion. Finding
    // kCreatedObject there proves that CreateObject ran first and that its result was already in
    // the record.
    std::vector<GUID> completed;
    site.completeRecord = [&](BVIM& record) {
        completed.push_back(record.guidObject);
        return S_OK;
    };
    CBVIM record;
    // S_FALSE is a success code other than S_OK, so this shows both that completion still takes
    // place and that the exact answer is kept. The third argument, 3, is what reaches
    // CreateObject.
    wizard->createAnswer = S_FALSE;
    EXPECT_EQ(wizard->Finish(1, 2, 3, &record), S_FALSE) << "CreateObject's answer";
    EXPECT_EQ(record.guidObject, kCreatedObject);
    EXPECT_EQ(completed, std::vector<GUID>{kCreatedObject});
    wizard->createAnswer = E_ABORT;
    // A null record is accepted and CreateObject still runs, as "create 4 zero" in the log shows.
    EXPECT_EQ(wizard->Finish(1, 2, 4, nullptr), E_ABORT);
    EXPECT_EQ(completed.size(), 1u) << "no record, nothing to complete";
    EXPECT_EQ(wizard->heard, (std::vector<std::string>{"create 3 zero", "create 4 zero"}));
}

TEST_F(CreateNewWizard, AnswersItsBoundRecord) {
    CBVIM bound;
    bound.guidObject = kSecond;
    bound.guidType = kVirtualController;
    // The test never frees this string, so TearDown's string count only matches if the record
    // releases it when it goes out of scope.
    bound.bstrMachine = SysAllocString(L"remote");
    wizard->SetMoniker(&bound);
    IobBindable* bindable = nullptr;
    ASSERT_EQ(wizard->QueryInterface(__uuidof(IobBindable), reinterpret_cast<void**>(&bindable)), S_OK);
    CBVIM first;
    CBVIM second;
    EXPECT_EQ(bindable->GetMoniker(&first), S_OK);
    EXPECT_EQ(bindable->BindableReserved5(reinterpret_cast<DWORD_PTR>(&second)), S_OK);
    for (const CBVIM* copy : {&first, &second}) {
        EXPECT_EQ(CBVIM::Compare(*copy, bound), 0);
        // Equal content at a different address: each answer carries its own string, so destroying
        // one record cannot pull the string from under another.
        EXPECT_NE(copy->bstrMachine, bound.bstrMachine) << "a copy of its own";
    }
    // Starts as a non-null dummy so that the check below proves it was set to null.
    IUnknown* out = reinterpret_cast<IUnknown*>(0x10);
    EXPECT_EQ(bindable->BindableReserved4(&out), S_FALSE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(bindable->BindableReserved6(), 0);
    wizard->SetMoniker(nullptr);
    CBVIM empty;
    bindable->GetMoniker(&empty);
    EXPECT_EQ(CBVIM::Compare(empty, CBVIM()), 0);
    bindable->Release();

    IobCreateNewWizard* first1 = nullptr;
    IobCreateNewWizard2* second2 = nullptr;
    ASSERT_EQ(wizard->QueryInterface(__uuidof(IobCreateNewWizard), reinterpret_cast<void**>(&first1)), S_OK);
    ASSERT_EQ(wizard->QueryInterface(__uuidof(IobCreateNewWizard2), reinterpret_cast<void**>(&second2)),
              S_OK);
    // Both interface ids must lead to the same pointer. Each successful QueryInterface still added
    // a reference of its own, hence the two releases.
    EXPECT_EQ(static_cast<void*>(first1), static_cast<void*>(second2));
    first1->Release();
    second2->Release();
}

// Here the test never calls SetMoniker. The wizard made by the row must already answer with the
// record given to Create, which a comparison of the whole record confirms.
TEST_F(CreateNewWizard, IsBoundToItsRecordWhenTheRegistryCreatesIt) {
    CobpBindableItemInfoT<CTestWizard, CobProvider> row(1, GUID_NULL, GUID_NULL, nullptr, nullptr);
    CBVIM record;
    record.guidObject = kSecond;
    record.guidType = kMotionCategory;
    IUnknown* made = nullptr;
    ASSERT_EQ(row.Create(&record, nullptr, nullptr, &made, provider), S_OK);
    IobBindable* bindable = nullptr;
    ASSERT_EQ(made->QueryInterface(__uuidof(IobBindable), reinterpret_cast<void**>(&bindable)), S_OK);
    CBVIM answered;
    bindable->GetMoniker(&answered);
    EXPECT_EQ(CBVIM::Compare(answered, record), 0);
    bindable->Release();
    made->Release();
}

// What the page windows of the tests saw; reset by the fixture.
struct PageWindowLog {
    int constructed = 0;
    int deleted = 0;
    std::vector<std::string> heard;
    bool throwOnCreate = false;
};
// Global because the page creates and deletes its window objects itself, and the deletions have to
// be counted after the object is gone.
PageWindowLog windowLog;

// A wizard page window made as a child of the wizard's window.
class CTestPageWindow : public CWnd {
public:
    // Counts before CreatePage can throw, so a window object whose creation fails is still
    // included in constructed and later in deleted.
    explicit CTestPageWindow(CobCreateNewPage<CTestPageWindow>* page) : m_page(page) {
        ++windowLog.constructed;
    }
    ~CTestPageWindow() override { ++windowLog.deleted; }
    // The throw comes before CreateEx, which leaves a constructed object without a window. That is
    // the state CobCreateNewPage has to clean up when it catches the exception.
    HWND CreatePage(HWND parent) {
        if (windowLog.throwOnCreate)
            throw CHResultError(E_OUTOFMEMORY);
        CreateEx(0, nullptr, "Add controller", WS_CHILD, CRect(0, 0, 300, 200), FromHandle(parent), 0);
        return m_hWnd;
    }
    void SetWizardData(DWORD data) { windowLog.heard.push_back("data " + std::to_string(data)); }
    HRESULT OnActivate() { return Heard("activate", S_OK); }
    // The answers of the seven requests all differ, so a request forwarded to the wrong method, or
    // an answer flattened to S_OK, would be noticed.
    HRESULT PageNotify1() { return Heard("notify 1", 0x00040001); }
    HRESULT PageNotify2() { return Heard("notify 2", 0x00040002); }
    HRESULT PageNotify3() { return Heard("notify 3", 0x00040003); }
    HRESULT OnFinishPage() { return Heard("finish", E_ABORT); }
    HRESULT StoreSelection() { return Heard("store", S_FALSE); }
    HRESULT PageNotify4() { return Heard("notify 4", 0x00040004); }

    // A plain pointer without a reference. The page deletes this object in its own destructor, so
    // a counted reference back to it would keep both alive forever.
    CobCreateNewPage<CTestPageWindow>* m_page;

private:
    static HRESULT Heard(const char* what, HRESULT answer) {
        windowLog.heard.push_back(what);
        return answer;
    }
};

using PageObject = CComObject<CobCreateNewPage<CTestPageWindow>>;

// Runs each test with a hidden popup as the parent window and one page object. If an assertion in
// SetUp fails, the test body is skipped but TearDown still runs, which is why it checks page for
// null.
class CreateNewPages : public testing::Test {
protected:
    void SetUp() override {
        windowLog = PageWindowLog{};
        ASSERT_TRUE(sheet.CreateEx(0, nullptr, "Create New", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
        // Read before the page is created, so one live page counts as liveObjects + 1 and a fully
        // released one brings the count back to liveObjects.
        liveObjects = _Module.GetLockCount();
        ASSERT_EQ(PageObject::CreateInstance(&page), S_OK);
        page->AddRef();
    }
    void TearDown() override {
        // The page goes before the sheet. Destroying the parent first would also destroy the child
        // window while the page still holds its window object.
        if (page)
            page->Release();
        sheet.DestroyWindow();
    }

    // Declared before sheet, so the module's state is set before the CWnd is constructed and lasts
    // until after it is destroyed.
    AFX_MAINTAIN_STATE2 state{AfxGetStaticModuleState()};
    CWnd sheet;
    PageObject* page = nullptr;
    long liveObjects = 0;
};

// Follows the data along both paths. 0x2000 is set while no window exists, so it is only kept and
// arrives once, as "data 8192", during CreatePage. 0x3000 is set afterwards and reaches the window
// directly as "data 12288".
TEST_F(CreateNewPages, MakeTheirPageWindowAndGiveItTheWizardData) {
    EXPECT_EQ(_Module.GetLockCount(), liveObjects + 1);
    EXPECT_EQ(page->SetWizardData(0x2000), S_OK);
    EXPECT_TRUE(windowLog.heard.empty()) << "no page window yet";
    HWND window = nullptr;
    EXPECT_EQ(page->CreatePage(sheet.m_hWnd, &window), S_OK);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetParent(window), sheet.m_hWnd);
    EXPECT_EQ(page->GetPageWindow()->m_page, page);
    EXPECT_EQ(windowLog.heard, std::vector<std::string>{"data 8192"});
    EXPECT_EQ(page->SetWizardData(0x3000), S_OK);
    EXPECT_EQ(windowLog.heard, (std::vector<std::string>{"data 8192", "data 12288"})) << "at once";
    EXPECT_EQ(page->GetWizardData(), 0x3000u);
}

// Zero stands for no data: CreatePage skips SetWizardData on the new window when the kept value is
// 0.
TEST_F(CreateNewPages, WithoutWizardDataCreateThePageWindowAlone) {
    HWND window = nullptr;
    EXPECT_EQ(page->CreatePage(sheet.m_hWnd, &window), S_OK);
    EXPECT_TRUE(windowLog.heard.empty());
}

// The old window object is deleted before the new one is made, giving two constructions and one
// deletion. Its window disappears with it, because the CWnd destructor destroys a window that is
// still attached.
TEST_F(CreateNewPages, ReplaceTheirPageWindowOnASecondCreation) {
    HWND first = nullptr;
    HWND second = nullptr;
    page->CreatePage(sheet.m_hWnd, &first);
    EXPECT_EQ(page->CreatePage(sheet.m_hWnd, &second), S_OK);
    EXPECT_EQ(windowLog.constructed, 2);
    EXPECT_EQ(windowLog.deleted, 1);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(second));
}

TEST_F(CreateNewPages, LeaveNoPageWindowWhenItsCreationThrows) {
    HWND first = nullptr;
    page->CreatePage(sheet.m_hWnd, &first);
    // Set only after the first window exists, so the second call has an old object to delete as
    // well as a failed one. SetUp replaces the whole log, which clears this flag for the next
    // test.
    windowLog.throwOnCreate = true;
    HWND window = reinterpret_cast<HWND>(0x10);
    EXPECT_EQ(page->CreatePage(sheet.m_hWnd, &window), E_FAIL);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(page->GetPageWindow(), nullptr);
    EXPECT_EQ(windowLog.deleted, 2) << "the old page window and the failed one";
    EXPECT_EQ(page->OnActivate(), E_FAIL) << "nothing to forward to";
}

TEST_F(CreateNewPages, ForwardOmbriosRequestsToThePageWindowInTheModulesState) {
    HWND window = nullptr;
    page->CreatePage(sheet.m_hWnd, &window);
    // The table holds pointers to members of the interface, so the calls go through it and reach
    // the page's overrides by virtual dispatch, as they would for an outside caller.
    IobCreateNewPage* face = page;
    const struct {
        HRESULT (STDMETHODCALLTYPE IobCreateNewPage::*method)();
        const char* heard;
        HRESULT answer;
    } cases[] = {
        {&IobCreateNewPage::OnActivate, "activate", S_OK},
        {&IobCreateNewPage::PageNotify1, "notify 1", 0x00040001},
        {&IobCreateNewPage::PageNotify2, "notify 2", 0x00040002},
        {&IobCreateNewPage::PageNotify3, "notify 3", 0x00040003},
        {&IobCreateNewPage::OnFinishPage, "finish", E_ABORT},
        {&IobCreateNewPage::StoreSelection, "store", S_FALSE},
        {&IobCreateNewPage::PageNotify4, "notify 4", 0x00040004},
    };
    for (const auto& c : cases) {
        windowLog.heard.clear();
        // The fixture already holds the module's state, so looking at the current state would
        // prove nothing. The test counts switches instead, and each forwarded call has to add at
        // least one.
        const long switches = standin::ModuleStateSwitches();
        EXPECT_EQ((face->*c.method)(), c.answer) << c.heard;
        EXPECT_EQ(windowLog.heard, std::vector<std::string>{c.heard});
        EXPECT_GT(standin::ModuleStateSwitches(), switches) << c.heard;
    }
}

TEST_F(CreateNewPages, KeepOneSiteAndLetItGoWithThePage) {
    testing_support::RecordingHost first;
    testing_support::RecordingHost second;
    EXPECT_EQ(page->SetSite(&first), S_OK);
    // The host starts with one reference of its own, so 2 means the page holds exactly one.
    EXPECT_EQ(first.references, 2);
    page->SetSite(&second);
    EXPECT_EQ(first.references, 1);
    EXPECT_EQ(second.references, 2);
    EXPECT_EQ(page->GetSite(), &second);
    page->SetSite(nullptr);
    EXPECT_EQ(second.references, 1);
    page->SetSite(&second);
    HWND window = nullptr;
    page->CreatePage(sheet.m_hWnd, &window);
    // The page must be released here and not in TearDown: the two hosts are locals and would be
    // gone by then, while the page still held one of them. Clearing the pointer keeps TearDown
    // from releasing it a second time.
    page->Release();
    page = nullptr;
    EXPECT_EQ(second.references, 1);
    EXPECT_EQ(windowLog.deleted, 1);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(_Module.GetLockCount(), liveObjects);
}

TEST_F(CreateNewPages, AnswerOnlyTheirInterface) {
    IUnknown* unknown = nullptr;
    IobCreateNewPage* face = nullptr;
    ASSERT_EQ(page->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    ASSERT_EQ(page->QueryInterface(__uuidof(IobCreateNewPage), reinterpret_cast<void**>(&face)), S_OK);
    // The page exposes a single interface, so IUnknown and IobCreateNewPage are the same pointer.
    // The refused query for IobBindable adds no reference, so only two releases follow.
    EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(face));
    IUnknown* other = nullptr;
    EXPECT_EQ(page->QueryInterface(__uuidof(IobBindable), reinterpret_cast<void**>(&other)), E_NOINTERFACE);
    unknown->Release();
    face->Release();
}

} // namespace
