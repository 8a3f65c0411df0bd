// A remote system's reboot and its password: the reboot needs the password whose digest the system
// keeps, and the user is asked for the password through the responder, which records the asking only.
#include "remote_connection.h"

#include <atlbase.h>
#include <standin/responder_testing.h>

#include <gtest/gtest.h>

namespace {

using ombrio::RemoteConnection;

// Owns the single reference that Create returns and gives it back at the end of the test, also
// when an ASSERT leaves the test early.
struct Connection {
    Connection() : connection(RemoteConnection::Create(L"LAB-PC", L"00-1A-2B-3C-4D-5E")) {}
    ~Connection() { connection->Release(); }
    RemoteConnection* operator->() const { return connection; }
    RemoteConnection* connection;
};

TEST(RemoteControl, ARebootNeedsThePasswordOfTheSystemsDigest) {
    standin::ScriptedResponder responder;
    Connection system;
    // The smart pointer asks through QueryInterface. The cast picks one base, as the connection
    // has several that lead to IUnknown.
    CComQIPtr<IobRemoteSystemControl> control(static_cast<IobRemoteSystem*>(system.connection));
    ASSERT_TRUE(control);
    responder.RebootAnswer(IDOK);
    EXPECT_EQ(control->Reboot(0, L"", 0, 0), S_OK) << "a system without a digest takes any password";

    system->SetPasswordDigest(ombrio::DigestOf("s3cret"));
    // No answer is scripted for the two wrong passwords, since the digest check returns before the
    // responder is asked.
    EXPECT_EQ(control->Reboot(0, L"", 0, 0), E_ACCESSDENIED);
    EXPECT_EQ(control->Reboot(0, L"s3cre", 0, 0), E_ACCESSDENIED);
    responder.RebootAnswer(IDCANCEL);
    EXPECT_EQ(control->Reboot(0, L"s3cret", 0, 0), E_ABORT) << "the reboot was refused";
    const std::vector<standin::Prompt> reboots = responder.PromptsOf(standin::PromptKind::Reboot);
    // Four calls leave two prompts: the one made before the digest was set and the cancelled one
    // with the right password.
    ASSERT_EQ(reboots.size(), 2u) << "a refused password reboots nothing";
    EXPECT_EQ(reboots[1].caption, "LAB-PC");
}

TEST(RemoteControl, ThePasswordIsAskedForAndHandedOnButNotRecorded) {
    standin::ScriptedResponder responder;
    Connection system;
    CComQIPtr<IobRemoteLogin> login(static_cast<IobRemoteConnection*>(system.connection));
    ASSERT_TRUE(login);
    standin::ScriptAnswer(standin::PromptKind::Password, {IDOK, "s3cret"});
    CComBSTR password;
    EXPECT_EQ(login->GetPassword(system.connection, &password), S_OK);
    EXPECT_EQ(std::wstring(password), L"s3cret");
    standin::ScriptAnswer(standin::PromptKind::Password, {IDCANCEL, {}});
    // A fresh string is used because writing through the address of a filled CComBSTR would leak
    // its text.
    CComBSTR none;
    EXPECT_EQ(login->GetPassword(system.connection, &none), E_ABORT);
    EXPECT_FALSE(none);
    const std::vector<standin::Prompt> asked = responder.PromptsOf(standin::PromptKind::Password);
    ASSERT_EQ(asked.size(), 2u);
    for (const standin::Prompt& prompt : asked) {
        EXPECT_EQ(prompt.caption, "LAB-PC");
        // The first prompt was answered with the password, so its description is where the text
        // would show up if the answer were recorded.
        EXPECT_EQ(standin::Describe(prompt).find("s3cret"), std::string::npos);
    }
}

} // namespace
