// The item's clipboard: the formats it offers in order, the data of each in global memory, the
// formats it refuses, and the enumerator of formats.
#include "framework/clipboard.h"
#include "framework/item.h"
#include "framework/testing/ansi_text.h"
#include "utility/guid_text.h"

#include <standin/global_memory.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr GUID kObjectId = GuidFromText("{1A2B3C4D-5E6F-4708-9A0B-1C2D3E4F5061}");

// An item whose name and optional texts the tests set directly. Only the hooks that supply them
// are replaced, so GetData, QueryGetData and EnumFormatEtc run as CobItemUI has them.
class ClipboardItem : public CobItemUI {
public:
    // Without a name the item answers as an item without stored object does.
    std::optional<std::wstring> name;
    // Empty optionals make the string getters answer false, which is not the same as an empty
    // text.
    std::optional<std::string> streamvane;
    std::optional<std::string> opc;

    // Writes the item's own flags, so a test can switch the optional formats between calls on one
    // object.
    void Offer(bool offersStreamvane, bool offersOPC) {
        m_offersStreamvane = offersStreamvane;
        m_offersOPC = offersOPC;
    }
    HRESULT GetClipboardName(BSTR* out) override {
        if (!name)
            return CobItemUI::GetClipboardName(out);
        *out = SysAllocString(name->c_str());
        return S_OK;
    }
    bool GetStreamvaneString(std::string* text) override { return Give(streamvane, text); }
    bool GetOPCString(std::string* text) override { return Give(opc, text); }

private:
    // Leaves *text as it is when there is no source, so the caller has to go by the result.
    static bool Give(const std::optional<std::string>& source, std::string* text) {
        if (source)
            *text = *source;
        return source.has_value();
    }
};

// Gives each test a fresh item and checks afterwards that no global memory block is left over. The
// counts taken in SetUp are the baseline for this and for the tests' own checks on live objects.
class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A null outer object makes the item stand alone instead of being aggregated. The
        // ClipboardItem is the m_contained member, so `item` is valid only as long as `object`
        // lives.
        ASSERT_EQ(CComPolyObject<ClipboardItem>::CreateInstance(nullptr, &object), S_OK);
        // The count is zero after CreateInstance; this reference keeps the item until TearDown.
        object->AddRef();
        item = &object->m_contained;
        GUID id = kObjectId;
        item->Initialize(&id, nullptr, nullptr, nullptr, nullptr);
        blocksBefore = standin::LiveGlobalMemoryBlocks();
        // Read after the item was made, so the item itself is part of the baseline and any
        // increase comes from an enumerator.
        objectsBefore = _Module.GetLockCount();
    }
    void TearDown() override {
        object->Release();
        EXPECT_EQ(standin::LiveGlobalMemoryBlocks(), blocksBefore) << "every medium was released";
    }

    // Walks the enumerator one entry at a time and checks the parts of the description that are
    // the same for every format, so the tests compare only the format ids.
    std::vector<CLIPFORMAT> EnumeratedFormats() {
        CComPtr<IEnumFORMATETC> formats;
        EXPECT_EQ(item->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
        std::vector<CLIPFORMAT> result;
        FORMATETC format{};
        // EXPECT_EQ does not end the function, so a failed EnumFormatEtc arrives here with a null
        // pointer. The fetched count may be left out because one entry at a time is asked for, and
        // S_OK then means that it was copied.
        while (formats && formats->Next(1, &format, nullptr) == S_OK) {
            EXPECT_EQ(format.ptd, nullptr);
            EXPECT_EQ(format.dwAspect, static_cast<DWORD>(DVASPECT_CONTENT));
            EXPECT_EQ(format.lindex, -1);
            EXPECT_EQ(format.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
            result.push_back(format.cfFormat);
        }
        return result;
    }
    // The data of a format, read from the global memory the item hands out, which is then released.
    HRESULT Data(CLIPFORMAT cf, std::vector<BYTE>& bytes, DWORD tymed = TYMED_HGLOBAL) {
        FORMATETC format{cf, nullptr, DVASPECT_CONTENT, -1, tymed};
        STGMEDIUM medium{};
        // The medium starts with values no producer would leave behind, so the checks below can
        // tell a medium that was emptied from one that was never touched. The pointers of 1 are
        // only compared, not followed.
        medium.tymed = TYMED_ISTREAM;
        medium.hGlobal = reinterpret_cast<HGLOBAL>(1);
        medium.pUnkForRelease = reinterpret_cast<IUnknown*>(1);
        HRESULT hr = item->GetData(&format, &medium);
        bytes.clear();
        if (medium.tymed == TYMED_HGLOBAL) {
            EXPECT_EQ(medium.pUnkForRelease, nullptr);
            const BYTE* data = static_cast<const BYTE*>(GlobalLock(medium.hGlobal));
            // Takes the whole block rather than the text up to its zero, so the terminator and any
            // padding count in the comparisons.
            bytes.assign(data, data + GlobalSize(medium.hGlobal));
            GlobalUnlock(medium.hGlobal);
            // With a null pUnkForRelease this frees the global memory itself, which the block
            // count in TearDown relies on.
            ReleaseStgMedium(&medium);
        } else if (hr != E_UNEXPECTED) {
            // A producer empties the medium first; a format the item does not offer leaves it alone.
            EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_NULL));
            EXPECT_EQ(medium.hGlobal, nullptr);
            EXPECT_EQ(medium.pUnkForRelease, nullptr);
        }
        return hr;
    }
    // The extra character takes in the terminating zero of c_str(): the 16 characters of
    // "Axivane.Device.1" give 17 wide characters.
    static std::vector<BYTE> WideBytes(const std::wstring& text) {
        const BYTE* data = reinterpret_cast<const BYTE*>(text.c_str());
        return std::vector<BYTE>(data, data + (text.size() + 1) * sizeof(WCHAR));
    }
    static std::vector<BYTE> AnsiBytes(const std::string& text) {
        return std::vector<BYTE>(text.c_str(), text.c_str() + text.size() + 1);
    }

    // Holds the fixture's one reference; `item` points into this object and owns nothing.
    CComPolyObject<ClipboardItem>* object = nullptr;
    ClipboardItem* item = nullptr;
    long blocksBefore = 0;
    LONG objectsBefore = 0;
};

TEST_F(ClipboardTest, FormatsAreOfferedInOrder) {
    const CLIPFORMAT itemFormat = obItemClipboardFormat();
    const CLIPFORMAT streamvane = obStreamvaneClipboardFormat();
    const CLIPFORMAT opc = obOPCClipboardFormat();
    // The names are spelled out here instead of using the header's constants, because other
    // programs find the formats by these strings: changing a constant has to fail this test.
    EXPECT_EQ(itemFormat, RegisterClipboardFormatA("BvOmbrio"));
    EXPECT_EQ(streamvane, RegisterClipboardFormatA("BvStreamvane"));
    EXPECT_EQ(opc, RegisterClipboardFormatA("BvOPC"));
    struct Case {
        bool streamvane, opc;
        std::vector<CLIPFORMAT> formats;
    };
    const Case cases[] = {
        {false, false, {itemFormat, CF_UNICODETEXT, CF_TEXT}},
        {true, false, {itemFormat, streamvane, CF_UNICODETEXT, CF_TEXT}},
        {false, true, {itemFormat, opc, CF_UNICODETEXT, CF_TEXT}},
        {true, true, {itemFormat, streamvane, opc, CF_UNICODETEXT, CF_TEXT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "streamvane " << c.streamvane << ", OPC " << c.opc);
        item->Offer(c.streamvane, c.opc);
        EXPECT_EQ(EnumeratedFormats(), c.formats);
        // These three are accepted whatever the flags say.
        for (CLIPFORMAT cf : {itemFormat, CLIPFORMAT{CF_TEXT}, CLIPFORMAT{CF_UNICODETEXT}}) {
            FORMATETC format = obMakeFormatEtc(cf);
            EXPECT_EQ(item->QueryGetData(&format), S_OK) << cf;
        }
        // QueryGetData must agree with the enumeration: an optional format is accepted exactly
        // when it is listed.
        FORMATETC format = obMakeFormatEtc(streamvane);
        EXPECT_EQ(item->QueryGetData(&format), c.streamvane ? S_OK : E_UNEXPECTED);
        format = obMakeFormatEtc(opc);
        EXPECT_EQ(item->QueryGetData(&format), c.opc ? S_OK : E_UNEXPECTED);
    }
    EXPECT_EQ(_Module.GetLockCount(), objectsBefore) << "each enumerator went with its last release";
}

TEST_F(ClipboardTest, TheItemFormatCarriesTheObjectIdWhateverMediumIsAsked) {
    std::vector<BYTE> bytes;
    // Asking for a stream still yields global memory. Data fills `bytes` only from TYMED_HGLOBAL,
    // so the size check would fail for any other medium.
    for (DWORD tymed : {TYMED_HGLOBAL, TYMED_ISTREAM}) {
        ASSERT_EQ(Data(obItemClipboardFormat(), bytes, tymed), S_OK);
        ASSERT_EQ(bytes.size(), sizeof(GUID)) << "the 16 bytes of the id, nothing else";
        EXPECT_EQ(std::memcmp(bytes.data(), &kObjectId, sizeof(GUID)), 0);
    }
}

TEST_F(ClipboardTest, TheNameTravelsAsUnicodeAndAnsiText) {
    item->name = L"Achse \u00DC 1";
    std::vector<BYTE> bytes;
    ASSERT_EQ(Data(CF_UNICODETEXT, bytes), S_OK);
    EXPECT_EQ(bytes, WideBytes(L"Achse \u00DC 1"));
    ASSERT_EQ(Data(CF_TEXT, bytes), S_OK);
    EXPECT_EQ(bytes, AnsiBytes(testing_support::AnsiText(L"Achse \u00DC 1"))) << "in the ANSI code page";

    // An empty name is still a name: the data are a single zero byte with S_OK, not the S_FALSE of
    // an item without one.
    item->name = L"";
    ASSERT_EQ(Data(CF_TEXT, bytes), S_OK);
    EXPECT_EQ(bytes, AnsiBytes(""));
}

// `name` stays unset, so the answer of CobItemUI::GetClipboardName passes through the producer
// unchanged, and Data checks that the medium was emptied.
TEST_F(ClipboardTest, AnItemWithoutNameGivesNoText) {
    std::vector<BYTE> bytes;
    EXPECT_EQ(Data(CF_UNICODETEXT, bytes), S_FALSE);
    EXPECT_EQ(Data(CF_TEXT, bytes), S_FALSE);
    EXPECT_TRUE(bytes.empty());
}

TEST_F(ClipboardTest, TheOptionalTextsOnlyWhenOffered) {
    const CLIPFORMAT streamvane = obStreamvaneClipboardFormat();
    const CLIPFORMAT opc = obOPCClipboardFormat();
    item->streamvane = testing_support::AnsiText(L"vane.axis\u00FC");
    item->opc = "Axivane.Device.1";
    std::vector<BYTE> bytes;
    // Both texts exist at this point; the missing offer alone causes the refusal.
    EXPECT_EQ(Data(streamvane, bytes), E_UNEXPECTED);
    EXPECT_EQ(Data(opc, bytes), E_UNEXPECTED);

    item->Offer(true, true);
    ASSERT_EQ(Data(streamvane, bytes), S_OK);
    // Room for one wide character a byte: the text, its terminating zero and a zeroed rest.
    ASSERT_EQ(bytes.size(), (item->streamvane->size() + 1) * sizeof(WCHAR));
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(bytes.data())), L"vane.axis\u00FC");
    ASSERT_EQ(Data(opc, bytes), S_OK);
    // Pure ASCII has one byte a character, so this block has no rest and can be compared whole.
    EXPECT_EQ(bytes, WideBytes(L"Axivane.Device.1"));

    item->streamvane.reset();
    item->opc.reset();
    EXPECT_EQ(Data(streamvane, bytes), E_FAIL) << "offered, but the item has no text";
    EXPECT_EQ(Data(opc, bytes), E_FAIL);
}

TEST_F(ClipboardTest, OtherFormatsAndMissingArgumentsAreRefused) {
    item->Offer(true, true);
    std::vector<BYTE> bytes;
    // No format, a predefined id the item does not list, and a registered name it does not know.
    for (CLIPFORMAT cf :
         {CLIPFORMAT{0}, CLIPFORMAT{2}, static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Other"))}) {
        EXPECT_EQ(Data(cf, bytes), E_UNEXPECTED) << cf;
        FORMATETC format = obMakeFormatEtc(cf);
        EXPECT_EQ(item->QueryGetData(&format), E_UNEXPECTED) << cf;
    }
    FORMATETC format = obMakeFormatEtc(CF_TEXT);
    STGMEDIUM medium{};
    EXPECT_EQ(item->GetData(nullptr, &medium), E_POINTER);
    EXPECT_EQ(item->GetData(&format, nullptr), E_POINTER);
    EXPECT_EQ(item->QueryGetData(nullptr), E_POINTER);
    EXPECT_EQ(item->EnumFormatEtc(DATADIR_GET, nullptr), E_POINTER);

    // Starts as a non-null pointer to show that the output is cleared even when the direction is
    // refused.
    IEnumFORMATETC* formats = reinterpret_cast<IEnumFORMATETC*>(1);
    EXPECT_EQ(item->EnumFormatEtc(DATADIR_SET, &formats), E_FAIL);
    EXPECT_EQ(formats, nullptr);
    EXPECT_EQ(_Module.GetLockCount(), objectsBefore) << "no enumerator was made";
}

// Starts each test with an enumerator over three entries: the item format, Unicode text and plain
// text, as neither optional format is offered.
class FormatEnumeratorTest : public ClipboardTest {
protected:
    void SetUp() override {
        ClipboardTest::SetUp();
        ASSERT_EQ(item->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    }
    void TearDown() override {
        // Has to go before the base TearDown: releasing the item lowers the module's lock count as
        // well and would spoil the comparison with the baseline.
        formats.Release();
        EXPECT_EQ(_Module.GetLockCount(), objectsBefore);
        ClipboardTest::TearDown();
    }
    CComPtr<IEnumFORMATETC> formats;
};

TEST_F(FormatEnumeratorTest, NextCopiesWhatRemains) {
    EXPECT_EQ(_Module.GetLockCount(), objectsBefore + 1) << "the enumerator is a live object";
    FORMATETC out[5] = {};
    // A value no call here would return, so a count that was not written shows up.
    ULONG fetched = 9;
    EXPECT_EQ(formats->Next(5, out, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 3u);
    EXPECT_EQ(out[2].cfFormat, CF_TEXT);
    // At the end the count is still written, as 0.
    EXPECT_EQ(formats->Next(1, out, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(formats->Reset(), S_OK);
    EXPECT_EQ(formats->Next(2, out, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(out[1].cfFormat, CF_UNICODETEXT);
    // Only a null array with a count above zero is refused.
    EXPECT_EQ(formats->Next(2, nullptr, nullptr), E_POINTER);
}

TEST_F(FormatEnumeratorTest, SkipMovesTheCursorAsFarAsThereAreEntries) {
    FORMATETC out{};
    ULONG fetched = 9;
    // Skipping exactly the 3 entries that remain is a full success, although nothing is left to
    // read.
    EXPECT_EQ(formats->Skip(3), S_OK);
    EXPECT_EQ(formats->Next(1, &out, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    formats->Reset();
    // One more than there is: the answer changes to S_FALSE and the cursor stops at the end
    // instead of staying at the start.
    EXPECT_EQ(formats->Skip(4), S_FALSE);
    EXPECT_EQ(formats->Next(1, &out, &fetched), S_FALSE) << "the cursor is at the end";
    formats->Reset();
    EXPECT_EQ(formats->Skip(1), S_OK);
    EXPECT_EQ(formats->Next(1, &out, nullptr), S_OK);
    EXPECT_EQ(out.cfFormat, CF_UNICODETEXT);
}

TEST_F(FormatEnumeratorTest, ACloneContinuesAtTheSameCursorAndOutlivesItsSource) {
    formats->Skip(1);
    CComPtr<IEnumFORMATETC> clone;
    ASSERT_EQ(formats->Clone(&clone), S_OK);
    // The source goes before the clone is read, so entries merely shared with it would show up
    // here.
    formats.Release();
    FORMATETC out[3] = {};
    ULONG fetched = 0;
    EXPECT_EQ(clone->Next(3, out, &fetched), S_FALSE);
    // An ASSERT, as the entries checked next are filled only if two were fetched.
    ASSERT_EQ(fetched, 2u);
    EXPECT_EQ(out[0].cfFormat, CF_UNICODETEXT);
    EXPECT_EQ(out[1].cfFormat, CF_TEXT);
    EXPECT_EQ(clone->Clone(nullptr), E_POINTER);
}

// Fills an enumerator directly, since an item adds at most five formats and never reaches the
// limit.
TEST(FormatEnumerator, HoldsAtMostTwentyEntries) {
    CComObject<CobpEnumFormatEtc>* formats = nullptr;
    ASSERT_EQ(CComObject<CobpEnumFormatEtc>::CreateInstance(&formats), S_OK);
    formats->AddRef();
    for (CLIPFORMAT cf = 1; cf <= CobpEnumFormatEtc::kCapacity; ++cf)
        EXPECT_TRUE(formats->Add(obMakeFormatEtc(cf)));
    // The refused entry is the twenty-first; the Skip over kCapacity entries then shows that the
    // first twenty are held.
    EXPECT_FALSE(formats->Add(obMakeFormatEtc(99)));
    EXPECT_EQ(formats->Skip(CobpEnumFormatEtc::kCapacity), S_OK);
    formats->Release();
}

} // namespace
