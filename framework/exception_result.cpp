#include "framework/exception_result.h"

#include "store/obs_exception.h"

#include <exception>
#include <new>

HRESULT obCurrentExceptionResult() {
    try {
        throw;
    } catch (const CobsException& error) {
        return FAILED(error.GetHResult()) ? error.GetHResult() : E_FAIL;
    } catch (long hr) {
        return FAILED(hr) ? static_cast<HRESULT>(hr) : E_FAIL;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}
