/*
 * Tests both record enumerators through their IEnumBVIM interface: return codes, fetched counts,
 * skipping, resetting and cloning. Two helpers build an enumerator and return it with the
 * interface pointer as its only reference, so releasing that pointer destroys it. Records are told
 * apart by the first field of their object GUID.
 */
#include "framework/bvim_enumerators.h"
#include "utility/guid_text.h"

#include <atlbase.h>
#include <standin/com.h>

#include <gtest/gtest.h>

namespace {

constexpr GUID kType = GuidFromText("{5EA8BBE1-FA2E-4557-8309-AEC9394226AD}");

CBVIM Record(unsigned long id) {
    CBVIM record;
    record.guidType = kType;
    record.guidObject.Data1 = id;
    return record;
}

CComPtr<IEnumBVIM> SingleEnumerator(const CBVIM& record) {
    CComObject<CobpEnumSingleBVIM>* object = nullptr;
    // CreateInstance leaves the reference count at 0; the QueryInterface below takes the first
    // reference.
    CComObject<CobpEnumSingleBVIM>::CreateInstance(&object);
    object->SetItem(record);
    CComPtr<IEnumBVIM> enumerator;
    object->QueryInterface(IID_IEnumBVIM, reinterpret_cast<void**>(&enumerator));
    return enumerator;
}

CComPtr<IEnumBVIM> ListEnumerator(std::initializer_list<unsigned long> ids) {
    // The list must be on the heap: Init gets no owner, so the enumerator deletes it in its
    // destructor.
    auto* records = new std::vector<CBVIM>;
    for (unsigned long id : ids)
        records->push_back(Record(id));
    CComObject<CobpEnumBVIMList>* object = nullptr;
    CComObject<CobpEnumBVIMList>::CreateInstance(&object);
    object->Init(records, nullptr);
    CComPtr<IEnumBVIM> enumerator;
    object->QueryInterface(IID_IEnumBVIM, reinterpret_cast<void**>(&enumerator));
    return enumerator;
}

TEST(SingleRecordEnumerator, HandsOutItsRecordOncePerReset) {
    CComPtr<IEnumBVIM> enumerator = SingleEnumerator(Record(7));
    CBVIM out[1];
    // Starts at a value that Next cannot produce here, so the check proves that the count was
    // written.
    ULONG fetched = 99;
    EXPECT_EQ(enumerator->Next(1, out, &fetched), S_OK);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(out[0].guidObject.Data1, 7u);
    EXPECT_EQ(enumerator->Next(1, out, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(enumerator->Reset(), S_OK);
    // The count pointer may be null.
    EXPECT_EQ(enumerator->Next(1, out, nullptr), S_OK);
}

TEST(SingleRecordEnumerator, SkipOfOneConsumesTheRecord) {
    CComPtr<IEnumBVIM> enumerator = SingleEnumerator(Record(7));
    // The list enumerator answers S_OK to the same call; here only a count of 1 succeeds.
    EXPECT_EQ(enumerator->Skip(0), S_FALSE);
    EXPECT_EQ(enumerator->Skip(2), S_FALSE);
    EXPECT_EQ(enumerator->Skip(1), S_OK);
    CBVIM out[1];
    EXPECT_EQ(enumerator->Next(1, out, nullptr), S_FALSE);
    EXPECT_EQ(enumerator->Skip(1), S_FALSE);
}

TEST(SingleRecordEnumerator, CountZeroWritesNothing) {
    CComPtr<IEnumBVIM> enumerator = SingleEnumerator(Record(7));
    ULONG fetched = 99;
    // The null array would crash the test if Next wrote a record for a count of 0.
    EXPECT_EQ(enumerator->Next(0, nullptr, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    CBVIM out[1];
    EXPECT_EQ(enumerator->Next(1, out, &fetched), S_OK) << "the record is still pending";
}

TEST(SingleRecordEnumerator, CloneOfAConsumedEnumeratorStartsPending) {
    CComPtr<IEnumBVIM> enumerator = SingleEnumerator(Record(7));
    CBVIM out[1];
    enumerator->Next(1, out, nullptr);
    CComPtr<IEnumBVIM> clone;
    ASSERT_EQ(enumerator->Clone(&clone), S_OK);
    EXPECT_EQ(clone->Next(1, out, nullptr), S_OK);
    EXPECT_EQ(out[0].guidObject.Data1, 7u);
}

TEST(ListEnumerator, NextHandsOutInBatches) {
    CComPtr<IEnumBVIM> enumerator = ListEnumerator({1, 2, 3});
    CBVIM out[2];
    ULONG fetched = 0;
    EXPECT_EQ(enumerator->Next(2, out, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(out[1].guidObject.Data1, 2u);
    // A short batch still succeeds: one record of the two asked for gives S_OK, and only an empty
    // batch gives S_FALSE.
    EXPECT_EQ(enumerator->Next(2, out, &fetched), S_OK);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(out[0].guidObject.Data1, 3u);
    EXPECT_EQ(enumerator->Next(2, out, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(enumerator->Reset(), S_OK);
    // A count of 0 gives S_FALSE even though three records are waiting after the reset.
    EXPECT_EQ(enumerator->Next(0, out, &fetched), S_FALSE);
}

TEST(ListEnumerator, SkipStopsAtTheEnd) {
    CComPtr<IEnumBVIM> enumerator = ListEnumerator({1, 2, 3});
    EXPECT_EQ(enumerator->Skip(0), S_OK);
    // Three of the five steps are taken before the end, so the position is at the end although the
    // call reports S_FALSE.
    EXPECT_EQ(enumerator->Skip(5), S_FALSE);
    CBVIM out[1];
    EXPECT_EQ(enumerator->Next(1, out, nullptr), S_FALSE);
}

TEST(ListEnumerator, CloneSharesTheRecordsAndOutlivesTheOriginal) {
    long blocks = standin::LiveTaskMemoryBlocks();
    {
        CComPtr<IEnumBVIM> enumerator = ListEnumerator({1, 2, 3});
        // Moves the original on, so that the check for three records below shows that a clone does
        // not take over the position.
        enumerator->Skip(2);
        CComPtr<IEnumBVIM> clone;
        ASSERT_EQ(enumerator->Clone(&clone), S_OK);
        CComPtr<IEnumBVIM> grandClone;
        ASSERT_EQ(clone->Clone(&grandClone), S_OK);
        // The list belongs to the first enumerator. The second clone holds the first clone as its
        // owner, which holds the original, so the list must survive both releases.
        enumerator.Release();
        clone.Release();
        CBVIM out[3];
        ULONG fetched = 0;
        EXPECT_EQ(grandClone->Next(3, out, &fetched), S_OK);
        EXPECT_EQ(fetched, 3u) << "a clone starts at the first record";
        EXPECT_EQ(out[2].guidObject.Data1, 3u);
    }
    // Each CComObject holds a module lock while it lives, so a count of 0 shows that the chain of
    // owners was released.
    EXPECT_EQ(_Module.GetLockCount(), 0) << "every enumerator is gone";
    EXPECT_EQ(standin::LiveTaskMemoryBlocks(), blocks);
}

} // namespace
