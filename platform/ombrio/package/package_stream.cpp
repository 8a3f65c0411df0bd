/*
 * Serves COM stream calls from a byte vector that the stream shares with its maker.
 * NewPackageStream hands out an object with one reference; Read, Write and Seek work on one
 * position, while SetSize changes the vector's length and leaves the position alone. Written bytes
 * go straight into the shared vector, so they outlast the stream's last Release. Calls that would
 * need a second stream, a lock or a rollback return E_NOTIMPL.
 */
#include "package_stream.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace ombrio {

namespace {

// Streams of a package are small; a larger one is refused rather than grown without bound.
constexpr ULONGLONG kLargestStream = 16u << 20;

class PackageStream final : public IStream {
public:
    explicit PackageStream(StreamBytes bytes) : bytes_(std::move(bytes)) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_ISequentialStream || riid == IID_IStream) {
            *ppv = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    STDMETHODIMP_(ULONG) Release() override {
        LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    STDMETHODIMP Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        if (pcbRead)
            *pcbRead = 0;
        if (!pv && cb)
            return STG_E_INVALIDPOINTER;
        // Seek and SetSize can leave the position past the end, where the subtraction would wrap;
        // such a read gets no bytes. With 4 bytes and the position at 4, a read of 4 gives 0 bytes
        // and S_FALSE.
        size_t available = position_ < bytes_->size() ? bytes_->size() - position_ : 0;
        size_t n = std::min<size_t>(cb, available);
        if (n)
            std::memcpy(pv, bytes_->data() + position_, n);
        position_ += n;
        if (pcbRead)
            *pcbRead = static_cast<ULONG>(n);
        return n == cb ? S_OK : S_FALSE;
    }
    STDMETHODIMP Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
        if (pcbWritten)
            *pcbWritten = 0;
        if (!pv && cb)
            return STG_E_INVALIDPOINTER;
        // Checked before anything changes, so a refused write leaves bytes and position as they
        // were. At position 16777214 a write of 2 bytes still fits and one of 3 is refused.
        if (position_ + cb > kLargestStream)
            return STG_E_MEDIUMFULL;
        try {
            // A write inside the present bytes keeps the tail behind it. One that passes the end
            // grows the vector, and resize fills a gap left by an earlier Seek with zeros.
            if (bytes_->size() < position_ + cb)
                bytes_->resize(position_ + cb);
        } catch (const std::bad_alloc&) {
            return STG_E_MEDIUMFULL;
        }
        if (cb)
            std::memcpy(bytes_->data() + position_, pv, cb);
        position_ += cb;
        if (pcbWritten)
            *pcbWritten = cb;
        return S_OK;
    }
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
        // Real bases are never negative, so -1 marks an unknown origin for the next check.
        LONGLONG base = origin == STREAM_SEEK_SET   ? 0
                        : origin == STREAM_SEEK_CUR ? static_cast<LONGLONG>(position_)
                        : origin == STREAM_SEEK_END ? static_cast<LONGLONG>(bytes_->size())
                                                    : -1;
        if (base < 0)
            return STG_E_INVALIDFUNCTION;
        LONGLONG target = base + move.QuadPart;
        // A target past the present end is accepted up to the limit; the vector grows only when a
        // Write follows.
        if (target < 0 || static_cast<ULONGLONG>(target) > kLargestStream)
            return STG_E_INVALIDFUNCTION;
        position_ = static_cast<size_t>(target);
        if (newPosition)
            newPosition->QuadPart = position_;
        return S_OK;
    }
    STDMETHODIMP SetSize(ULARGE_INTEGER size) override {
        if (size.QuadPart > kLargestStream)
            return STG_E_MEDIUMFULL;
        try {
            bytes_->resize(static_cast<size_t>(size.QuadPart));
        } catch (const std::bad_alloc&) {
            return STG_E_MEDIUMFULL;
        }
        return S_OK;
    }
    STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Commit(DWORD) override { return S_OK; }
    STDMETHODIMP Revert() override { return E_NOTIMPL; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Stat(STATSTG* stat, DWORD) override {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        // Clearing the structure leaves pwcsName null, so the caller has no name to free, whatever
        // the flags ask for.
        std::memset(stat, 0, sizeof *stat);
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = bytes_->size();
        return S_OK;
    }
    STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

private:
    StreamBytes bytes_;
    size_t position_ = 0;
    // The first reference belongs to the caller of NewPackageStream, who releases it without an
    // AddRef.
    LONG references_ = 1;
};

} // namespace

IStream* NewPackageStream(StreamBytes bytes) {
    return new (std::nothrow) PackageStream(std::move(bytes));
}

} // namespace ombrio
