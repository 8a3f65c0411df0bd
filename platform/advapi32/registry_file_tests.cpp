/*
 * Tests LoadRegistryFile from a file on disk to the values found in the registry afterwards. The
 * fixture empties the registry, writes the text under a per-process name and hands back its
 * Windows path; the tests load that and look at the result through the standin functions. They
 * cover the accepted value forms, the message and line number for malformed text, files that
 * cannot be read, and the rule that a failed load changes nothing.
 */
#include <standin/advapi32.h>
#include <standin/kernel32.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The registry is shared by the whole process, so it is cleared before each test. TearDown removes
// only the file named by the last Write; a test that makes others has to remove them itself.
class RegistryFile : public ::testing::Test {
protected:
    void SetUp() override { standin::ClearRegistry(); }
    void TearDown() override { std::remove(posixPath_.c_str()); }

    // Writes the text to a file of its own and answers its Windows path.
    std::string Write(const std::string& text) {
        // The process id keeps test processes running side by side apart. Within one test the name
        // stays the same, so each Write replaces the text of the one before.
        posixPath_ = ::testing::TempDir() + "registry_file_" + std::to_string(getpid()) + ".reg";
        // Binary mode keeps the line endings as given. The temporary stream is closed at the end
        // of this statement, so the text is on disk before the path is returned.
        std::ofstream(posixPath_, std::ios::binary) << text;
        return standin::ToWindowsPath(posixPath_);
    }

private:
    std::string posixPath_;
};

TEST_F(RegistryFile, LoadsEveryValueForm) {
    // Backslashes are escaped twice, once for C++ and once for the file: four here are two in the
    // file and one in the stored value. The text also has a byte order mark, CRLF endings, blanks
    // around '=' and a list continued on a second line.
    const std::string path = Write("\xEF\xBB\xBFREGEDIT4\r\n"
                                   "\r\n"
                                   "; Ombrio's keys\r\n"
                                   "[HKEY_LOCAL_MACHINE\\Software\\Brevantis\\Ombrio]\r\n"
                                   "\"CurrentPath\"=\"Z:\\\\opt\\\\Ombrio\\\\\"\r\n"
                                   "\"Quoted\" = \"say \\\"hi\\\"\"\r\n"
                                   "@=\"default\"\r\n"
                                   "\"DisableHTMLHelp\"=dword:0000002A\r\n"
                                   "\"Bytes\"=hex:01,02,\\\r\n"
                                   "  ff\r\n"
                                   "\"Expand\"=hex(2):25,00\r\n"
                                   "\"Nothing\"=hex:\r\n"
                                   "[HKEY_CURRENT_USER\\Software\\Empty]\r\n"
                                   "[HKEY_CLASSES_ROOT\\CLSID]\r\n"
                                   "\"Count\"=dword:7\r\n");
    std::string error;
    ASSERT_TRUE(standin::LoadRegistryFile(path, &error)) << error;

    const char* ombrio = "Software\\Brevantis\\Ombrio";
    EXPECT_EQ(standin::GetRegistryString(HKEY_LOCAL_MACHINE, ombrio, "CurrentPath"), "Z:\\opt\\Ombrio\\");
    // Looks at the raw bytes, since GetRegistryString stops at the terminator and could not show
    // whether it was stored.
    EXPECT_EQ(standin::GetRegistryValue(HKEY_LOCAL_MACHINE, ombrio, "CurrentPath")->data.back(), 0)
        << "strings are stored with their terminator";
    EXPECT_EQ(standin::GetRegistryString(HKEY_LOCAL_MACHINE, ombrio, "Quoted"), "say \"hi\"");
    // The '@' line sets the default value, which is kept under the empty name.
    EXPECT_EQ(standin::GetRegistryString(HKEY_LOCAL_MACHINE, ombrio, ""), "default");
    auto dword = standin::GetRegistryValue(HKEY_LOCAL_MACHINE, ombrio, "DisableHTMLHelp");
    ASSERT_TRUE(dword);
    EXPECT_EQ(dword->type, static_cast<DWORD>(REG_DWORD));
    // The eight digits 0000002A are stored lowest byte first; the single digit of dword:7 further
    // down fills four bytes as well.
    EXPECT_EQ(dword->data, (std::vector<BYTE>{0x2A, 0, 0, 0}));
    auto bytes = standin::GetRegistryValue(HKEY_LOCAL_MACHINE, ombrio, "Bytes");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(bytes->data, (std::vector<BYTE>{1, 2, 0xFF}));
    EXPECT_EQ(standin::GetRegistryValue(HKEY_LOCAL_MACHINE, ombrio, "Expand")->type,
              static_cast<DWORD>(REG_EXPAND_SZ));
    EXPECT_TRUE(standin::GetRegistryValue(HKEY_LOCAL_MACHINE, ombrio, "Nothing")->data.empty());
    // A key line without values below it must still create the key.
    EXPECT_TRUE(standin::RegistryKeyExists(HKEY_CURRENT_USER, "Software\\Empty"));
    EXPECT_EQ(standin::GetRegistryValue(HKEY_CLASSES_ROOT, "CLSID", "Count")->data,
              (std::vector<BYTE>{7, 0, 0, 0}));
}

TEST_F(RegistryFile, MalformedFilesChangeNothing) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"", ":1: the file does not start with REGEDIT4"},
        {"Windows Registry Editor Version 5.00\n", ":1: the file does not start with REGEDIT4"},
        {"REGEDIT4\n\"A\"=\"x\"\n", ":2: a value before the first key"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A\n", ":2: a key line must end with ']'"},
        {"REGEDIT4\n[HKEY_NOWHERE\\A]\n", ":2: unknown hive \"HKEY_NOWHERE\""},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A\\\\B]\n", ":2: empty key name"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"A\"=\"Z:\\opt\"\n", ":3: a backslash in a string"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"A\"=\"open\n", ":3: a string lacks its closing quote"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"A\"=\"x\" y\n", ":3: text after a string's closing quote"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"A\" \"x\"\n", ":3: a value name must be followed by '='"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"A\"=dword:123456789\n", ":3: bad dword"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"A\"=dword:12g4\n", ":3: bad dword"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"A\"=hex:01,,02\n", ":3: bad byte"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"A\"=hex:01,102\n", ":3: bad byte"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"A\"=hex:01,\n", ":3: a byte list ends with a comma"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"A\"=hex:01,\\\n",
         ":3: the file ends inside a continued byte list"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"A\"=hex(2:01\n", ":3: hex(type) must be followed by ':'"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"A\"=-\n", ":3: unknown value data \"-\""},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\nA=1\n", ":3: neither a key, a value nor a comment"},
    };
    // Most cases name this same key A, so the value set here would show a load that changed
    // something before failing.
    standin::SetRegistryString(HKEY_LOCAL_MACHINE, "A", "Kept", "before");
    for (const auto& c : cases) {
        std::string error;
        const std::string broken = Write(c.text);
        EXPECT_FALSE(standin::LoadRegistryFile(broken, &error)) << c.text;
        // Searching for the path together with the expected text checks that they follow each
        // other directly, while leaving out the end of longer messages such as the quoted key
        // name.
        EXPECT_NE(error.find(broken + c.error), std::string::npos) << "error: " << error;
        EXPECT_EQ(standin::GetRegistryString(HKEY_LOCAL_MACHINE, "A", "Kept"), "before") << c.text;
    }
}

// A file that cannot be read whole says why, at once: missing, a folder, a FIFO, a device that never
// ends, or larger than a registry file is.
TEST_F(RegistryFile, AFileThatCannotBeReadIsReported) {
    // Write is used here only to get a unique name; the FIFO beside it has to exist for real,
    // because the loader must notice the file type without waiting for a writer.
    const std::string fifo = standin::ToPosixPath(Write("")) + ".fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Header and one long comment line: well-formed text that is 9 bytes over the limit, so size
    // is the only reason to refuse it.
    const std::string large =
        standin::ToPosixPath(Write("REGEDIT4\n" + std::string(standin::kLargestRegistryFile, ';')));
    const std::pair<std::string, const char*> cases[] = {
        {"/nonexistent/registry.reg", "the registry file cannot be opened: No such file or directory"},
        {"/tmp", "the registry file is not a regular file"},
        {fifo, "the registry file is not a regular file"},
        {"/dev/zero", "the registry file is not a regular file"},
        {large, "the registry file is larger than 1 MiB"},
    };
    for (const auto& [posix, reason] : cases) {
        std::string error;
        const std::string path = standin::ToWindowsPath(posix);
        EXPECT_FALSE(standin::LoadRegistryFile(path, &error)) << posix;
        // The whole message is compared. There is no line number in it, since reading failed
        // before any parsing.
        EXPECT_EQ(error, path + ": " + reason);
    }
    // TearDown knows only the regular file, so the FIFO is removed here.
    unlink(fifo.c_str());
}

TEST_F(RegistryFile, MalformedFileHalfWayAppliesNothing) {
    const std::string path = Write("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"Good\"=\"x\"\n\"Bad\"=oops\n");
    std::string error;
    EXPECT_FALSE(standin::LoadRegistryFile(path, &error));
    EXPECT_NE(error.find(":4: unknown value data \"oops\""), std::string::npos) << error;
    EXPECT_FALSE(standin::RegistryKeyExists(HKEY_LOCAL_MACHINE, "A"));
}

} // namespace
