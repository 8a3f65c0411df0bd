// Settings files (export and import) and file-backed configurations.
#include "testing/store_test.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <standin/guid_text.h>
#include <sys/stat.h>
#include <unistd.h>

using standin::GuidFromText;

using namespace store_test;

namespace {

// Gives each test a temporary folder of its own on top of the store that StoreTest prepares. Tests
// name files relative to it: Read and Write use the POSIX path, while the store is handed the
// Windows form of the same path.
class FileTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        char pattern[] = "/tmp/obs-files-XXXXXX";
        // mkdtemp writes the chosen name over the X's in place, so the pattern must be a writable
        // array and is the folder's path afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    // Removes recursively, because tests leave folders, links and a FIFO behind as well as files.
    void TearDown() override { std::system(("rm -rf " + folder).c_str()); }
    std::wstring WindowsPath(const std::string& name) const {
        std::string path = standin::ToWindowsPath(folder + "/" + name);
        // Widens byte by byte, which is right only for ASCII; the folder pattern and the names
        // used here keep to that.
        return std::wstring(path.begin(), path.end());
    }
    // Binary mode keeps line ends as they were written. A file that cannot be opened reads as an
    // empty text, so a later search in it fails the test.
    std::string Read(const std::string& name) const {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(folder + "/" + name, std::ios::binary) << text;
    }
    // The name in the message tells which file failed. On a refused import the pointer stays null,
    // which callers check.
    CComPtr<IobsEnumID> Import(const std::string& name, HRESULT expected = S_OK) {
        CComQIPtr<IobsConfigurationEx> ex(static_cast<IUnknown*>(local));
        CComPtr<IobsEnumID> objects;
        EXPECT_EQ(ex->ImportFromFile(WindowsPath(name).c_str(), &objects), expected) << name;
        return objects;
    }

    // A settings set with a container, referred to by a device.
    struct Tree {
        GUID device, set, container;
    };
    // Commits a device that refers to a set, which holds a container. The set's name has
    // characters that XML must escape, and -0.125 is a power of two, so it comes back from text
    // exactly and can be compared with ==.
    Tree Build() {
        store::Builder builder;
        // Braced initialisers run from left to right, so the three Add calls fill device, set and
        // container in the order of the fields.
        Tree tree{
            builder.Add(kMotionController, {{kName, "Board"}}),
            builder.Add(kQ62xSettings, {{kName, "Default <&> \"set\""}, {0x58C000A3, "4"}}, false),
            builder.Add(kSettingsContainer, {{kName, "ADC"}, {0x58C00011, "3"}, {0x68C00010, "-0.125"}})};
        builder.Link(tree.set, tree.container).Link(tree.device, tree.set);
        builder.Reference(tree.device, kCurrentSettings, tree.set);
        builder.Set(tree.container, 0xE2C04014, "{1,2,3}");
        EXPECT_EQ(builder.Commit(), S_OK);
        return tree;
    }

    std::string folder;
};

// The module's reading of a settings file's header: the number after the settings component's id.
int HeaderVersion(const std::string& file) {
    std::string text = file.substr(0, 1000);
    // The id is 36 characters and the text `" min="` after it is 7, so the number starts 43 past
    // the id. atoi stops at the closing quote: `10"` gives 10. An id missing from the first 1000
    // characters, or cut off there, gives -1.
    size_t at = text.find("A1491D3D-D772-4226-9A6D-B5461D4A8DA3");
    if (at == std::string::npos || at + 43 > text.size())
        return -1;
    return std::atoi(text.substr(at + 43, 10).c_str());
}

TEST_F(FileTest, AnExportedSetImportsBackAsNewObjectsWithTheSameContents) {
    Tree tree = Build();
    // The export carries what the set refers to, so take its back-references away as the module does.
    CComPtr<IobsObject> set = Object(tree.set);
    // A count of zero empties the list. Left in place, these references would lead the export from
    // the set back to the device.
    ASSERT_EQ(set->SetReferenceArray(kUsedBy, 0, nullptr), S_OK);
    ASSERT_EQ(local->ExportToFile(1, &tree.set, WindowsPath("set.xml").c_str()), S_OK);
    // The emptied list was only pending, so the revert brings the back-references back, and the
    // counts below start from the committed tree.
    ASSERT_EQ(local->Revert(), S_OK);
    std::string file = Read("set.xml");
    EXPECT_NE(file.substr(0, 200).find("A1491D3D-D772-4226-9A6D-B5461D4A8DA3\" min=\"10\""),
              std::string::npos);
    EXPECT_EQ(HeaderVersion(file), 10);
    EXPECT_EQ(file.find("0D195B04"), std::string::npos) << "the device is not exported";

    size_t before = store::ObjectCount(L"local");
    CComPtr<IobsEnumID> objects = Import("set.xml");
    GUID ids[3];
    ULONG fetched = 0;
    // Asks for one more than the two expected: S_FALSE with two fetched shows that the enumeration
    // ends there.
    EXPECT_EQ(objects->Next(3, ids, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u);
    // The set was the object asked for and comes first; the container it leads to follows as
    // ids[1]. The checks below rely on that order.
    EXPECT_NE(ids[0], tree.set) << "imported objects are new";
    EXPECT_EQ(store::ObjectCount(L"local"), before + 2);
    CComPtr<IobsObject> copy = Object(ids[0]);
    EXPECT_EQ(Text(copy, kName), L"Default <&> \"set\"");
    CComPtr<IobsClass> cls;
    copy->GetClass(&cls);
    GUID classId;
    cls->GetID(&classId);
    EXPECT_EQ(classId, kQ62xSettings);
    IobsObject* member = nullptr;
    ASSERT_EQ(copy->GetReferenceArray(kContains, 1, &member, &fetched), S_OK);
    CComPtr<IobsObject> container;
    // Attach takes over the reference that the call handed out; assigning the raw pointer would
    // add a second one and leak it.
    container.Attach(member);
    GUID containerId;
    container->GetID(&containerId);
    EXPECT_EQ(containerId, ids[1]) << "references point at the new objects";
    double gain = 0;
    EXPECT_EQ(container->GetF64(0x68C00010, &gain), S_OK);
    EXPECT_EQ(gain, -0.125);
    EXPECT_EQ(store::CurrentValue(L"local", ids[1], 0xE2C04014), "{1,2,3}");
    EXPECT_FALSE(store::IsDurable(L"local", ids[0])) << "imported objects are uncommitted";
    // The import was never committed, so a revert must remove both objects and bring the count
    // back.
    ASSERT_EQ(local->Revert(), S_OK);
    EXPECT_EQ(store::ObjectCount(L"local"), before);
}

// Each case spoils one thing in a good export. The import must then give the case's result,
// explain it in the error description, and leave the number of objects as it was.
TEST_F(FileTest, FilesThatCannotBeReadWholeAddNothing) {
    Tree tree = Build();
    ASSERT_EQ(local->ExportToFile(1, &tree.container, WindowsPath("good.xml").c_str()), S_OK);
    std::string good = Read("good.xml");
    // Changes the first match only. A pattern that is not found fails the test, so a case cannot
    // go on unnoticed with the good file unchanged.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    std::string huge = good;
    // 65 MiB of spaces in front of an element leave the XML well-formed, so only the size can be
    // the reason for the refusal.
    huge.insert(huge.find("<object"), std::string(65u << 20, ' '));
    // "</object>" has nine characters, so afterIt lies just past the first object's end tag, and
    // the range between the two is that object whole.
    const size_t firstObject = good.find("<object"), afterIt = good.find("</object>", firstObject) + 9;
    std::string objectTwice = good;
    objectTwice.insert(afterIt, good.substr(firstObject, afterIt - firstObject));
    struct Case {
        const char* name;
        std::string text;
        HRESULT result;
        // A piece of the text that the error description must contain.
        const wchar_t* said;
    };
    // kBadFile goes with text the reader refuses as XML, kInconsistent with well-formed XML whose
    // content does not fit the store. "mismatched tags" therefore changes only the opening tag and
    // leaves </f64> behind, while "wrong element" changes both and gets past the XML check.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), store::kBadFile, L"well-formed"},
        {"not xml", "settings: yes\n", store::kBadFile, L"well-formed"},
        {"other document", "<?xml version=\"1.0\"?><html/>", store::kInconsistent, L"not a store file"},
        {"doctype", "<?xml version=\"1.0\"?><!DOCTYPE obsData [<!ENTITY a \"b\">]><obsData/>",
         store::kBadFile, L"document type"},
        {"unknown class",
         replaced("{23C520FA-7885-4444-8B4D-E3499133A9BF}", "{23C520FA-7885-4444-8B4D-E3499133A9B0}"),
         store::kInconsistent, L"unknown"},
        {"mismatched tags", replaced("<f64 id=\"0x68C00010\">", "<u32 id=\"0x68C00010\">"), store::kBadFile,
         L"well-formed"},
        {"wrong element", replaced("<f64 id=\"0x68C00010\">-0.125</f64>", "<u32 id=\"0x68C00010\">1</u32>"),
         store::kInconsistent, L"wrong type"},
        {"bad value", replaced(">-0.125<", ">lots<"), store::kInconsistent, L"cannot be read"},
        {"dangling reference",
         replaced(
             "<u32 id=\"0x58C00011\">",
             "<ref id=\"0x20C00014\">{01234567-89AB-CDEF-0123-456789ABCDEF}</ref><u32 id=\"0x58C00011\">"),
         store::kInconsistent, L"does not hold"},
        {"unknown element", replaced("<component", "<nothing"), store::kInconsistent, L"unknown element"},
        {"object twice", objectTwice, store::kInconsistent, L"appears twice"},
        {"oversized", huge, store::kFileTooLarge, L"larger"},
    };
    // Taken once for the whole table: as no case may add an object, the same count holds after
    // each of them.
    size_t before = store::ObjectCount(L"local");
    for (const Case& c : cases) {
        Write("case.xml", c.text);
        CComPtr<IobsEnumID> objects = Import("case.xml", c.result);
        EXPECT_EQ(objects, nullptr) << c.name;
        EXPECT_NE(ErrorDescription().find(c.said), std::wstring::npos) << c.name;
        EXPECT_EQ(store::ObjectCount(L"local"), before) << c.name;
    }
    Import("missing.xml", STG_E_FILENOTFOUND);
    // Catches what the count cannot show, such as a changed value left pending in an existing
    // object.
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
}

// The store reads the files it writes in one pass; a file of another shape with the same contents
// (comments, CDATA, character references, namespaces, other line ends, attribute order or layout) reads
// as the same objects.
TEST_F(FileTest, FilesOfOtherShapesReadAsTheSameObjects) {
    Tree tree = Build();
    ASSERT_EQ(local->ExportToFile(1, &tree.container, WindowsPath("good.xml").c_str()), S_OK);
    const std::string good = Read("good.xml");
    // The file of what an import of the text made, its new ids numbered in order.
    auto reread = [&](const std::string& text) {
        // Imports the text, then exports from the first new object. Comparing two such exports
        // compares what was read and not how the files were laid out.
        Write("shape.xml", text);
        CComPtr<IobsEnumID> objects = Import("shape.xml");
        GUID first = GUID_NULL;
        ULONG fetched = 0;
        if (!objects || objects->Next(1, &first, &fetched) != S_OK)
            return std::string("nothing read");
        EXPECT_EQ(local->ExportToFile(1, &first, WindowsPath("again.xml").c_str()), S_OK);
        std::string again = Read("again.xml"), numbered;
        std::map<std::string, size_t> numbers;
        for (size_t at = 0; at < again.size();) {
            // New ids differ on each import, so each run of 38 characters from a brace, the length
            // of a GUID with its braces, is replaced by a number. A tail too short to hold one is
            // copied as it is.
            const size_t open = again.find('{', at);
            if (open == std::string::npos || open + 38 > again.size()) {
                numbered += again.substr(at);
                break;
            }
            const std::string id = again.substr(open, 38);
            // emplace keeps the number of an id seen before, so the ids X, Y, X become #0, #1, #0.
            // This still shows which references point at the same object.
            numbered += again.substr(at, open - at) + "#" +
                        std::to_string(numbers.emplace(id, numbers.size()).first->second);
            at = open + 38;
        }
        return numbered;
    };
    // Changes each match and goes on searching after the inserted text. Several replacements
    // contain their own pattern, such as "\r\n" for "\n", and would otherwise be matched again
    // without end.
    auto replaced = [&](std::string text, const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    const std::string expected = reread(good);
    // Without this, a failed import of the good file would compare equal to failed imports of the
    // shapes.
    ASSERT_NE(expected, "nothing read");
    // Each entry changes the writing and not the content: &#65; is A and &#x44; is D, so the name
    // is still ADC. Another encoding can be declared because the tree's texts are ASCII, whose
    // bytes are the same in both encodings. The attribute order case also adds attributes, which
    // must be passed over.
    const std::pair<const char*, std::string> shapes[] = {
        {"comments",
         replaced(replaced(good, "<obsData>", "<!-- a --><obsData><!-- b -->"), ">ADC<", ">A<!-- c -->DC<")},
        {"cdata", replaced(good, ">ADC<", "><![CDATA[ADC]]><")},
        {"processing instruction", replaced(good, "<u32 ", "<?note x?><u32 ")},
        {"character references", replaced(good, ">ADC<", ">&#65;&#x44;C<")},
        {"default namespace", replaced(good, "<obsData>", "<obsData xmlns=\"urn:settings\">")},
        {"line ends", replaced(good, "\n", "\r\n")},
        {"one line", replaced(replaced(good, "\n ", ""), "\n", "")},
        {"attribute order", replaced(replaced(good, "<object id=", "<object data=\"x\" id="),
                                     "\" class=", "\" data2=\"y\" class=")},
        {"declared encoding", replaced(good, "encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"")},
    };
    for (const auto& [name, text] : shapes)
        EXPECT_EQ(reread(text), expected) << name;
}

TEST_F(FileTest, AFileBackedConfigurationIsWrittenAtEveryCommitAndReadBack) {
    std::string path = standin::ToWindowsPath(folder + "/machine.xml");
    // The file does not exist yet, and that is no error; the commit in Build creates it.
    ASSERT_EQ(store::BackWithFile(L"local", path), S_OK);
    Tree tree = Build();
    std::string written = Read("machine.xml");
    EXPECT_NE(written.find("Default &lt;&amp;&gt;"), std::string::npos);
    CComPtr<IobsObject> device = Object(tree.device);
    device->SetString(kName, L"Pending only");
    EXPECT_EQ(Read("machine.xml"), written) << "only a commit writes the file";

    // A commit that cannot write its file fails and changes nothing: here a folder is in the way.
    std::remove((folder + "/machine.xml").c_str());
    mkdir((folder + "/machine.xml").c_str(), 0755);
    // The commit has to fail as a whole: the durable name stays "Board" and the new name stays
    // pending, so nothing is lost on either side.
    EXPECT_EQ(local->Commit(0, nullptr), STG_E_ACCESSDENIED);
    EXPECT_NE(ErrorDescription().find(L"machine.xml"), std::wstring::npos);
    EXPECT_EQ(store::DurableValue(L"local", tree.device, kName), "Board");
    EXPECT_TRUE(store::HasPendingChanges(L"local"));
    rmdir((folder + "/machine.xml").c_str());
    // The pending change outlived the failure, so the same commit goes through once the folder is
    // out of the way.
    ASSERT_EQ(local->Commit(0, nullptr), S_OK);
    EXPECT_NE(Read("machine.xml").find("Pending only"), std::string::npos);
}

// A commit replaces the file a link names, not the link, and keeps the file's mode.
TEST_F(FileTest, ACommitWritesThroughALinkAndKeepsTheFilesMode) {
    // Comes before the link and its target exist. BackWithFile reads a file that is already there,
    // and the empty one written next is no configuration.
    ASSERT_EQ(store::BackWithFile(L"local", standin::ToWindowsPath(folder + "/link.xml")), S_OK);
    Write("machine.xml", "");
    chmod((folder + "/machine.xml").c_str(), 0600);
    ASSERT_EQ(symlink("machine.xml", (folder + "/link.xml").c_str()), 0);
    Build();
    struct stat link {
    }, file{};
    // lstat looks at the link itself and stat at the file it names. A commit that replaced the
    // link with a plain file would fail the S_ISLNK check.
    ASSERT_EQ(lstat((folder + "/link.xml").c_str(), &link), 0);
    ASSERT_EQ(stat((folder + "/machine.xml").c_str(), &file), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    // The mask drops the file type bits, leaving the permissions to compare.
    EXPECT_EQ(file.st_mode & 07777, 0600u);
    EXPECT_NE(Read("machine.xml").find("Default &lt;&amp;&gt;"), std::string::npos);
}

// A FIFO, a device or a folder is refused at once as a configuration or settings file, with the reason.
TEST_F(FileTest, OnlyRegularFilesAreRead) {
    // Opening a FIFO for reading can wait for a writer, and /dev/zero has no end, so the refusal
    // must come before any reading; otherwise the test would hang instead of failing.
    ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
    mkdir((folder + "/folder").c_str(), 0755);
    for (const std::string& posix : {folder + "/fifo", std::string("/dev/zero"), folder + "/folder"}) {
        const std::string path = standin::ToWindowsPath(posix);
        EXPECT_EQ(store::BackWithFile(L"local", path), STG_E_ACCESSDENIED) << posix;
        // The whole sentence is compared here, path included; for the import below only the reason
        // is.
        EXPECT_EQ(ErrorDescription(),
                  L"The file " + std::wstring(path.begin(), path.end()) + L" is not a regular file.");
        CComQIPtr<IobsConfigurationEx> ex(static_cast<IUnknown*>(local));
        CComPtr<IobsEnumID> objects;
        const std::wstring wide(path.begin(), path.end());
        EXPECT_EQ(ex->ImportFromFile(wide.c_str(), &objects), STG_E_ACCESSDENIED) << posix;
        EXPECT_NE(ErrorDescription().find(L"is not a regular file"), std::wstring::npos) << posix;
    }
}

// A text of the longest length is stored, written and read back in either of its file forms; one
// character more is refused when it is stored and when it is read from a file.
TEST_F(FileTest, TextsHaveABoundedLength) {
    ASSERT_EQ(store::BackWithFile(L"local", standin::ToWindowsPath(folder + "/machine.xml")), S_OK);
    Tree tree = Build();
    CComPtr<IobsObject> device = Object(tree.device);
    for (wchar_t filler : {L'\x1', L'a'}) { // the hex form of what XML cannot carry, and plain text
        const std::wstring longest(store::kLongestText, filler);
        // Each round overwrites the same name, so after the loop the file holds the plain letters,
        // which the search further down needs.
        ASSERT_EQ(device->SetString(kName, longest.c_str()), S_OK);
        ASSERT_EQ(local->Commit(0, nullptr), S_OK);
        // Another configuration reads a copy: the file itself is held by the configuration it backs.
        std::filesystem::copy_file(folder + "/machine.xml", folder + "/copy.xml",
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_EQ(store::BackWithFile(L"copy", standin::ToWindowsPath(folder + "/copy.xml")), S_OK);
        // Both fillers take one byte in UTF-8, so the byte count equals the character count. A
        // missing value counts as zero and fails.
        EXPECT_EQ(store::DurableValue(L"copy", tree.device, kName).value_or("").size(), longest.size());
    }
    // The refused text must leave the stored one alone; the last check of the test finds the
    // longest text still there.
    EXPECT_EQ(device->SetString(kName, std::wstring(store::kLongestText + 1, L'a').c_str()),
              store::kTextTooLong);
    EXPECT_NE(ErrorDescription().find(L"1000000 characters"), std::wstring::npos);
    // The builder reports the same limit by throwing, not by a result code.
    EXPECT_THROW(store::Builder().Set(tree.device, kName, std::string(store::kLongestText + 1, 'a')),
                 std::invalid_argument);

    std::string file = Read("machine.xml");
    // A run of 1000 letters finds the name's text without knowing how the file is laid out. One
    // letter put in there makes it 1000001 characters, one over the limit.
    const size_t text = file.find(std::string(1000, 'a'));
    ASSERT_NE(text, std::string::npos);
    Write("long.xml", file.insert(text, "a"));
    EXPECT_EQ(store::BackWithFile(L"local", standin::ToWindowsPath(folder + "/long.xml")),
              store::kInconsistent);
    EXPECT_NE(ErrorDescription().find(L"is longer than 1000000 characters (line "), std::wstring::npos);
    EXPECT_EQ(store::DurableValue(L"local", tree.device, kName), std::string(store::kLongestText, 'a'));
}

TEST_F(FileTest, AConfigurationFileLoadsAsTheDurableState) {
    std::string path = standin::ToWindowsPath(folder + "/machine.xml");
    ASSERT_EQ(store::BackWithFile(L"local", path), S_OK);
    Tree tree = Build();
    // Given up before the reset and fetched again afterwards; CComPtr's address-of operator also
    // expects an empty pointer.
    local.Release();
    // Acts as a restart: from here on only the file can supply the tree, so finding the device
    // durable shows that it was read. The dictionary path is set again before the file is loaded.
    store::Reset();
    store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
    ASSERT_EQ(store::BackWithFile(L"local", path), S_OK);
    ASSERT_EQ(obsGetConfiguration(L"local", 0, &local), S_OK);
    EXPECT_TRUE(store::IsDurable(L"local", tree.device));
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
    CComPtr<IobsObject> device = Object(tree.device);
    CComPtr<IobsObject> set;
    ASSERT_EQ(device->GetReference(kCurrentSettings, &set), S_OK);
    EXPECT_EQ(Text(set, kName), L"Default <&> \"set\"");
    // Shows that the loaded configuration is still tied to its file, since the next commit writes
    // to it.
    ASSERT_EQ(device->SetString(kName, L"Renamed"), S_OK);
    ASSERT_EQ(local->Commit(0, nullptr), S_OK);
    EXPECT_NE(Read("machine.xml").find("Renamed"), std::string::npos);

    Write("broken.xml", "<obsData><component");
    EXPECT_EQ(store::BackWithFile(L"local", standin::ToWindowsPath(folder + "/broken.xml")), store::kBadFile);
    EXPECT_TRUE(store::Exists(L"local", tree.device)) << "an unreadable file changes nothing";
}

// A walk looks its targets up in the configuration's index, however many other objects it holds:
// each reference goes to the copy of its target, and one to an object not copied (or not there) is
// dropped. A reference the copy does not follow goes to the copy of an object that the walk reaches
// only after it (B's to E).
TEST_F(FileTest, CopiesAndExportsRenameEachReferenceHoweverManyObjectsTheConfigurationHolds) {
    // Fixed ids, so that the rounds below export the same text and can be compared letter by
    // letter.
    const GUID a = GuidFromText("{0A000000-0000-0000-0000-000000000001}");
    const GUID b = GuidFromText("{0B000000-0000-0000-0000-000000000001}");
    const GUID c = GuidFromText("{0C000000-0000-0000-0000-000000000001}");
    const GUID d = GuidFromText("{0D000000-0000-0000-0000-000000000001}");
    const GUID e = GuidFromText("{0F000000-0000-0000-0000-000000000001}");
    const GUID gone = GuidFromText("{0E000000-0000-0000-0000-000000000001}");
    std::string firstText;
    // The walk's objects alone, and among a few and among many others.
    for (int others : {0, 12, 40}) {
        // A system of its own for each round lets the same ids be used again.
        const std::wstring system = L"WALK-" + std::to_wstring(others);
        store::AddSystem(system);
        store::Builder builder(system);
        builder.Add(kQ62xSettings, {{kName, "A"}}, false, a);
        builder.Add(kSettingsContainer, {{kName, "B"}}, false, b);
        builder.Add(kSettingsContainer, {{kName, "C"}}, false, c);
        builder.Add(kSettingsContainer, {{kName, "D"}}, false, d);
        builder.Add(kSettingsContainer, {{kName, "E"}}, false, e);
        for (int i = 0; i < others; ++i)
            builder.Add(kSettingsContainer, {}, false);
        // A contains B, a missing object and C, and B's settings are C. C contains E, and its
        // users are A and D; B's users are D and E. D can thus be reached only through kUsedBy.
        builder.References(a, kContains, {b, gone, c}).Reference(b, kCurrentSettings, c);
        builder.References(c, kUsedBy, {a, d}).References(c, kContains, {e}).References(b, kUsedBy, {d, e});
        ASSERT_EQ(builder.Commit(), S_OK);
        CComPtr<IobsConfiguration> source;
        ASSERT_EQ(obsGetConfiguration(system.c_str(), 0, &source), S_OK);

        std::vector<GUID> copied, created;
        // The copy does not follow kUsedBy: A leads to B and C, C leads to E, and D is left out.
        ASSERT_EQ(store::CopyObjects(source, {a}, true, {kUsedBy}, local, copied, created), S_OK) << others;
        ASSERT_EQ(copied, (std::vector<GUID>{a, b, c, e})) << others;
        auto text = [](const GUID& id) {
            // A GUID in braces has 38 characters; the buffer has room for one more, which the
            // string leaves out.
            char written[39];
            standin::WriteGuidText(id, written);
            return std::string(written, 38);
        };
        // created runs parallel to copied, so 0 to 3 are the copies of A, B, C and E. A's list
        // keeps its order and loses only the missing object.
        EXPECT_EQ(store::CurrentValue(L"local", created[0], kContains),
                  text(created[1]) + " " + text(created[2]))
            << others;
        EXPECT_EQ(store::CurrentValue(L"local", created[1], kCurrentSettings), text(created[2])) << others;
        // C's users were A and D; D was not copied, so only A's copy is left.
        EXPECT_EQ(store::CurrentValue(L"local", created[2], kUsedBy), text(created[0])) << others;
        // B's users were D and E. kUsedBy is not followed, yet E was copied by way of C, so its
        // entry is renamed and kept.
        EXPECT_EQ(store::CurrentValue(L"local", created[1], kUsedBy), text(created[3])) << others;

        std::string exported;
        ASSERT_EQ(store::ObjectFileText(source, {a}, exported), S_OK);
        // Unlike the copy, the export is given no kinds of reference to leave out, so it reaches D
        // through kUsedBy.
        EXPECT_NE(exported.find(text(d)), std::string::npos) << others << ": every reference is followed";
        EXPECT_EQ(exported.find(text(gone)), std::string::npos) << others;
        // The round without other objects sets the text that the larger ones must match, so
        // neither the order nor the content may depend on how many objects surround the walk.
        if (firstText.empty())
            firstText = exported;
        EXPECT_EQ(exported, firstText) << others;
    }
}

// The text of an export is handed over in pieces while it is made, never held whole; together they
// are the whole text.
TEST_F(FileTest, AnExportsTextComesInPiecesThatMakeTheWholeText) {
    store::Builder builder;
    std::vector<GUID> sets;
    // 400 names of over 200 characters each make more than 80,000 characters, enough to need
    // several pieces.
    for (int i = 0; i < 400; ++i)
        sets.push_back(
            builder.Add(kQ62xSettings, {{kName, "Set " + std::to_string(i) + std::string(200, '.')}}, false));
    ASSERT_EQ(builder.Commit(), S_OK);
    std::string whole;
    ASSERT_EQ(store::ObjectFileText(local, sets, whole), S_OK);
    std::vector<std::string> pieces;
    // Each piece is copied at once, because a string_view does not own its text and need not stay
    // valid after the call.
    ASSERT_EQ(store::ObjectFileText(local, sets, [&](std::string_view piece) { pieces.emplace_back(piece); }),
              S_OK);
    std::string joined;
    for (const std::string& piece : pieces) {
        // Having more than one piece would not be enough: this also rules out one huge piece with
        // a small one beside it.
        EXPECT_LT(piece.size(), whole.size() / 2);
        joined += piece;
    }
    EXPECT_GT(pieces.size(), 1u);
    EXPECT_EQ(joined, whole);
    EXPECT_NE(whole.find("Set 399"), std::string::npos);
}

TEST_F(FileTest, ExportingWhatIsNotThereFails) {
    GUID missing = GuidFromText("{01234567-89AB-CDEF-0123-456789ABCDEF}");
    // Runs before Build, so the configuration does not hold this id.
    EXPECT_EQ(local->ExportToFile(1, &missing, WindowsPath("x.xml").c_str()), store::kNotFound);
    Tree tree = Build();
    std::wstring nowhere = WindowsPath("no/such/folder/x.xml");
    EXPECT_EQ(local->ExportToFile(1, &tree.set, nowhere.c_str()), STG_E_ACCESSDENIED);
    // The same export is also offered through a second interface, which takes the path first and
    // then the count and ids; its file must carry the same header version.
    CComQIPtr<IobsFileExport> remoteExport(static_cast<IUnknown*>(local));
    ASSERT_TRUE(remoteExport);
    EXPECT_EQ(remoteExport->ExportToFile(WindowsPath("y.xml").c_str(), 1, &tree.set), S_OK);
    EXPECT_EQ(HeaderVersion(Read("y.xml")), 10);
}

} // namespace
