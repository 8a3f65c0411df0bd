/*
 * Rethrows the exception being handled to learn its type, and maps it to a failure code. Without
 * an exception in flight the bare throw ends in std::terminate.
 */
#include "framework/exception_result.h"

#include "store/obs_exception.h"
#include "utility/hresult_error.h"

#include <exception>
#include <new>

HRESULT obCurrentExceptionResult() {
    try {
        throw;
    } catch (const CobsException& error) {
        // A success code carried by an exception becomes E_FAIL.
        return FAILED(error.GetHResult()) ? error.GetHResult() : E_FAIL;
    } catch (const CHResultError& error) {
        return FAILED(error.GetHResult()) ? error.GetHResult() : E_FAIL;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}
