/*
 * Runs small lambdas through obGuardedCall and compares the HRESULT that comes back, for a plain
 * return and for the exceptions the mapping tells apart.
 */
#include "framework/exception_result.h"

#include "store/obs_exception.h"
#include "utility/hresult_error.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

TEST(ExceptionResult, EachKindOfExceptionAnswersItsFailure) {
    // A returned success must come through unchanged, not flattened to S_OK.
    EXPECT_EQ(obGuardedCall([]() -> HRESULT { return S_FALSE; }), S_FALSE);
    // The return type is spelled out because a lambda that only throws would deduce void.
    EXPECT_EQ(obGuardedCall([]() -> HRESULT {
                  throw CobsException("IobsObject::GetU32", nullptr, IID_IUnknown, E_ACCESSDENIED);
              }),
              E_ACCESSDENIED);
    EXPECT_EQ(obGuardedCall([]() -> HRESULT { throw CHResultError(E_INVALIDARG); }), E_INVALIDARG);
    EXPECT_EQ(obGuardedCall([]() -> HRESULT { throw CHResultError(S_FALSE); }), E_FAIL)
        << "a thrown success is still a failure of the call";
    EXPECT_EQ(obGuardedCall([]() -> HRESULT { throw std::bad_alloc(); }), E_OUTOFMEMORY);
    EXPECT_EQ(obGuardedCall([]() -> HRESULT { throw std::runtime_error("x"); }), E_FAIL);
}

} // namespace
