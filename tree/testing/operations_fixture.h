// Fixture of the tests of the device's operations: the devices of the device fixture, what the dialogs
// and message boxes showed, and walks that fail each call of the driver or the store that an operation
// makes, one run per call.
#pragma once

#include "tree/testing/device_fixture.h"

#include <afxres.h>
#include <standin/axivaneconfig.h>
#include <standin/kernel32.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tree_fixture {

// Answers every prompt a walk's command may show: Yes to questions, OK to the rest, and the files given.
class AcceptingAnswers : public standin::AnswerSource {
public:
    std::optional<standin::Answer> AnswerTo(const standin::Prompt& prompt) override {
        switch (prompt.kind) {
        case standin::PromptKind::MessageBox:
            return standin::Answer{(prompt.style & 0xF) == MB_OK ? IDOK : IDYES, {}};
        case standin::PromptKind::OpenFile:
        case standin::PromptKind::SaveFile:
            return standin::Answer{IDOK, file};
        case standin::PromptKind::Wizard:
            return standin::Answer{prompt.style & PSWIZB_FINISH ? ID_WIZFINISH
                                   : prompt.style & PSWIZB_NEXT ? ID_WIZNEXT
                                                                : IDCANCEL,
                                   {}};
        default:
            return standin::Answer{IDOK, {}};
        }
    }
    std::string file;
};

class OperationsFixture : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        standin::SetSleepsSkipped(true);
        standin::ClearSleeps();
        standin::config::ClearDialogCalls();
    }
    void TearDown() override {
        standin::SetSleepsSkipped(false);
        DeviceFixture::TearDown();
    }

    // A GUID in the store's text form.
    static std::string Text(const GUID& id) {
        wchar_t text[40] = {};
        StringFromGUID2(id, text, 40);
        return std::string(text, text + wcslen(text));
    }
    // The object a reference of the current state names, or GUID_NULL.
    static GUID ReferenceOf(const std::wstring& system, const GUID& object, ULONG attribute) {
        const std::optional<std::string> text = store::CurrentValue(system, object, attribute);
        GUID id = GUID_NULL;
        if (text)
            CLSIDFromString(std::wstring(text->begin(), text->end()).c_str(), &id);
        return id;
    }
    // Whether a reference list of the current state names the member.
    static bool Lists(const std::wstring& system, const GUID& object, ULONG attribute, const GUID& member) {
        const std::optional<std::string> text = store::CurrentValue(system, object, attribute);
        return text && text->find(Text(member)) != std::string::npos;
    }
    // The objects of a class in a system's configuration, in store order.
    static std::vector<GUID> ObjectsOf(const std::wstring& system, const GUID& cls) {
        IobsConfigurationPtr configuration;
        EXPECT_EQ(obsGetConfiguration(system.c_str(), 0, &configuration), S_OK);
        std::vector<GUID> ids;
        const IobsEnumIDPtr found = configuration.EnumObjects(configuration.CreateObjectQuery(cls, 1, 0));
        GUID id = GUID_NULL;
        ULONG fetched = 0;
        while (found.Next(1, &id, &fetched) == S_OK && fetched == 1)
            ids.push_back(id);
        return ids;
    }
    // The codes of the host's item notifications, in order.
    std::vector<ULONG> NotifiedCodes() const {
        std::vector<ULONG> codes;
        for (const testing_support::HostCall& call : host.CallsAt(33))
            codes.push_back(call.code);
        return codes;
    }
    bool DeviceListsRefreshed() const {
        const std::vector<ULONG> codes = NotifiedCodes();
        return std::count(codes.begin(), codes.end(), 64u) == 3;
    }

    // The texts the error dialog was given, in order.
    static std::vector<std::string> ErrorTexts() {
        std::vector<std::string> texts;
        for (const standin::config::DialogCall& call : standin::config::DialogCalls())
            if (call.dialog == "CErrorDlg" && call.operation == "SetErrorMessageText")
                texts.push_back(call.arguments);
        return texts;
    }
    // The operations of the dialogs of a class, each as "operation arguments".
    static std::vector<std::string> DialogOperations(const std::string& dialog) {
        std::vector<std::string> operations;
        for (const standin::config::DialogCall& call : standin::config::DialogCalls())
            if (call.dialog == dialog)
                operations.push_back(call.operation + (call.arguments.empty() ? "" : " " + call.arguments));
        return operations;
    }
    // The texts of the message boxes shown, in order.
    static std::vector<std::string> MessageTexts() {
        std::vector<std::string> texts;
        for (const standin::Prompt& prompt :
             standin::ScriptedResponder::PromptsOf(standin::PromptKind::MessageBox))
            texts.push_back(prompt.text);
        return texts;
    }
    // The driver functions called, in order.
    static std::vector<std::string> DriverCalls() {
        std::vector<std::string> functions;
        for (const standin::LibraryCall& call : driver::Calls())
            functions.push_back(call.function);
        return functions;
    }
    static std::vector<std::string> DriverCalls(const std::string& function) {
        std::vector<std::string> functions;
        for (const standin::LibraryCall& call : driver::Calls())
            if (call.function == function)
                functions.push_back(call.function);
        return functions;
    }

    // Forgets the prompts shown; from now on every prompt is answered by the returned answers (scripted
    // answers still come first), and an unanswerable one fails the test.
    static std::shared_ptr<AcceptingAnswers> AcceptEveryPrompt() {
        standin::ResetResponder();
        standin::SetUnexpectedPromptHandler([](const standin::Prompt& prompt) {
            ADD_FAILURE() << "unexpected prompt: " << Describe(prompt);
        });
        auto answers = std::make_shared<AcceptingAnswers>();
        standin::SetAnswerSource(answers);
        return answers;
    }

    // Runs the command once to learn its driver calls, then once per call with that call failing with
    // `status` (whose description the driver has): `prepare` sets the machine up again before each run,
    // `check` looks at what the run left, given the function that failed.
    void WalkDriverFailures(const std::function<void()>& prepare, const std::function<void()>& command,
                            const std::function<void(const std::string& failed)>& check,
                            LONG status = -70205) {
        prepare();
        AcceptEveryPrompt();
        driver::ClearCalls();
        command();
        const std::vector<std::string> calls = DriverCalls();
        ASSERT_FALSE(calls.empty());
        std::map<std::string, int> seen;
        for (const std::string& function : calls) {
            const int nth = ++seen[function];
            prepare();
            driver::ClearFaults();
            driver::InjectFault({.function = function, .call = nth, .status = status});
            standin::config::ClearDialogCalls();
            AcceptEveryPrompt();
            command();
            SCOPED_TRACE(function + " #" + std::to_string(nth));
            check(function);
        }
        driver::ClearFaults();
    }

    // Removes the objects of a class (the devices of earlier runs of a walk, which would otherwise
    // share the board IDs and lengthen the next run).
    static void RemoveObjectsOf(const std::wstring& system, const GUID& cls) {
        store::Builder builder(system);
        for (const GUID& object : ObjectsOf(system, cls))
            builder.Remove(object);
        EXPECT_EQ(builder.Commit(), S_OK);
    }

    // Runs the command once per store call it makes, with the n-th call failing, until a run makes
    // fewer calls than n; `prepare` sets the store up before each run (as it was before the first)
    // and `check` looks at what the run left. Answers the number of runs with a failure.
    ULONG WalkStoreFailures(const std::function<void()>& prepare, const std::function<void()>& command,
                            const std::function<void(ULONG nth)>& check) {
        constexpr ULONG kMostRuns = 2000;
        ULONG nth = 1;
        for (;; ++nth) {
            if (nth > kMostRuns) {
                ADD_FAILURE() << "the runs do not end: prepare does not set the store up as before";
                break;
            }
            prepare();
            standin::config::ClearDialogCalls();
            AcceptEveryPrompt();
            const ULONG fault = store::InjectFault({.nth = nth});
            command();
            const bool failed = store::FaultHits(fault) > 0;
            store::ClearFaults();
            if (!failed)
                break;
            SCOPED_TRACE("store call #" + std::to_string(nth));
            check(nth);
        }
        return nth - 1;
    }
};

} // namespace tree_fixture
