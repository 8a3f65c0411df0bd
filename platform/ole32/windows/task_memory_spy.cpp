// The Windows bodies of the live task memory blocks and BSTRs: a spy registered on the task allocator
// at start keeps each block it sees allocated, with its requested size, until it is freed. BSTRs come
// from the same allocator once oleaut32's string cache is off; a live block is a BSTR when it holds
// one: a byte length that the block's size fits, then that many bytes and a terminating null.
#include <windows.h>

#include <objidl.h>

#include <standin/com.h>

#include <map>

namespace {

// oleaut32 rounds a BSTR's block up to its own allocation unit, at most this many bytes more.
constexpr SIZE_T kStringRounding = 16;

class LiveBlocksSpy final : public IMallocSpy {
public:
    LiveBlocksSpy() {
        // Without the string cache every SysAlloc* and SysFreeString reaches the task allocator.
        using SetOaNoCacheFunction = void(WINAPI*)();
        if (auto setNoCache = reinterpret_cast<SetOaNoCacheFunction>(
                GetProcAddress(LoadLibraryA("oleaut32.dll"), "SetOaNoCache")))
            setNoCache();
        CoRegisterMallocSpy(this);
    }

    // Counts the live blocks that hold a BSTR (strings true) or do not (strings false).
    long Count(bool strings) {
        AcquireSRWLockShared(&lock_);
        long count = 0;
        for (const auto& [block, size] : blocks_)
            count += HoldsString(static_cast<const BYTE*>(block), size) == strings;
        ReleaseSRWLockShared(&lock_);
        return count;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (riid == IID_IUnknown || riid == IID_IMallocSpy) {
            *object = static_cast<IMallocSpy*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The spy lives as long as the process.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    SIZE_T STDMETHODCALLTYPE PreAlloc(SIZE_T cbRequest) override {
        pendingSize = cbRequest;
        return cbRequest;
    }
    void* STDMETHODCALLTYPE PostAlloc(void* pActual) override {
        if (pActual)
            Keep(nullptr, pActual, pendingSize);
        return pActual;
    }
    void* STDMETHODCALLTYPE PreFree(void* pRequest, BOOL) override {
        if (pRequest)
            Keep(pRequest, nullptr, 0);
        return pRequest;
    }
    void STDMETHODCALLTYPE PostFree(BOOL) override {}
    SIZE_T STDMETHODCALLTYPE PreRealloc(void* pRequest, SIZE_T cbRequest, void** ppNewRequest,
                                        BOOL) override {
        // A reallocation to no bytes frees the block. It is forgotten here, as Wine then calls no
        // PostRealloc (and keeps the block).
        if (pRequest && cbRequest == 0)
            Keep(pRequest, nullptr, 0);
        pendingBlock = pRequest;
        pendingSize = cbRequest;
        *ppNewRequest = pRequest;
        return cbRequest;
    }
    void* STDMETHODCALLTYPE PostRealloc(void* pActual, BOOL) override {
        // A failed reallocation keeps the block.
        if (pActual && pendingSize != 0)
            Keep(pendingBlock, pActual, pendingSize);
        return pActual;
    }
    void* STDMETHODCALLTYPE PreGetSize(void* pRequest, BOOL) override { return pRequest; }
    SIZE_T STDMETHODCALLTYPE PostGetSize(SIZE_T cbActual, BOOL) override { return cbActual; }
    void* STDMETHODCALLTYPE PreDidAlloc(void* pRequest, BOOL) override { return pRequest; }
    int STDMETHODCALLTYPE PostDidAlloc(void*, BOOL, int fActual) override { return fActual; }
    void STDMETHODCALLTYPE PreHeapMinimize() override {}
    void STDMETHODCALLTYPE PostHeapMinimize() override {}

private:
    // Forgets the block gone (if any) and keeps the block come (if any) with its size.
    void Keep(void* gone, void* come, SIZE_T size) {
        AcquireSRWLockExclusive(&lock_);
        if (gone)
            blocks_.erase(gone);
        if (come)
            blocks_[come] = size;
        ReleaseSRWLockExclusive(&lock_);
    }

    static bool HoldsString(const BYTE* block, SIZE_T size) {
        const SIZE_T overhead = sizeof(UINT32) + sizeof(OLECHAR);
        if (size < overhead)
            return false;
        UINT32 bytes = 0;
        CopyMemory(&bytes, block, sizeof bytes);
        if (bytes > size - overhead || size - overhead - bytes >= kStringRounding)
            return false;
        OLECHAR terminator = 1;
        CopyMemory(&terminator, block + sizeof(UINT32) + bytes, sizeof terminator);
        return terminator == 0;
    }

    // The block and size between a Pre and its Post call, which come on one thread.
    static inline thread_local void* pendingBlock = nullptr;
    static inline thread_local SIZE_T pendingSize = 0;

    SRWLOCK lock_ = SRWLOCK_INIT;
    std::map<void*, SIZE_T> blocks_;
};

LiveBlocksSpy& Spy() {
    static LiveBlocksSpy spy;
    return spy;
}

// Registered before the test program allocates, so that every block it frees was seen allocated.
const bool spyRegistered = (Spy(), true);

} // namespace

namespace standin {

long LiveTaskMemoryBlocks() {
    return Spy().Count(false);
}

long LiveBStrings() {
    return Spy().Count(true);
}

} // namespace standin
