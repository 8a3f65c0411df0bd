/*
 * Checks that a holder keeps the result it is given, and that failure codes are thrown as well,
 * both through the free function and through assignment.
 */
#include "utility/bvhresult.h"

#include <gtest/gtest.h>

namespace {

TEST(CheckHResult, SuccessCodesAreStoredAndFailuresThrown) {
    const struct {
        // The top bit decides: 0x00040000 has it clear and passes like S_FALSE, though it is not
        // zero.
        HRESULT hr;
        bool throws;
    } cases[] = {{S_OK, false}, {S_FALSE, false}, {0x00040000, false}, {E_FAIL, true}, {E_NOTIMPL, true}};
    for (const auto& c : cases) {
        CbvHResult holder;
        if (c.throws) {
            try {
                bvCheckHResult(holder, c.hr);
                ADD_FAILURE() << std::hex << c.hr << " did not throw";
            } catch (const CHResultError& thrown) {
                EXPECT_EQ(thrown.GetHResult(), c.hr);
            }
        } else {
            EXPECT_NO_THROW(bvCheckHResult(holder, c.hr)) << std::hex << c.hr;
        }
        EXPECT_EQ(static_cast<HRESULT>(holder), c.hr) << "stored even when thrown";
    }
}

TEST(CheckHResult, HolderStartsAtSuccessAndChecksWhatIsAssigned) {
    CbvHResult hr;
    EXPECT_EQ(static_cast<HRESULT>(hr), S_OK);
    hr = S_FALSE;
    EXPECT_EQ(static_cast<HRESULT>(hr), S_FALSE);
    try {
        hr = E_FAIL;
        FAIL() << "E_FAIL did not throw";
    } catch (const CHResultError& thrown) {
        // E_FAIL, 0x80004005, read as a signed 32-bit number.
        EXPECT_EQ(thrown.GetHResult(), -2147467259L);
    }
}

} // namespace
