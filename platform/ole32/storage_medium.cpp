// Releasing the storage media of data transfers.
#include <objbase.h>

extern "C" void WINAPI ReleaseStgMedium(LPSTGMEDIUM pmedium) {
    if (!pmedium)
        return;
    if (pmedium->pUnkForRelease) {
        pmedium->pUnkForRelease->Release();
    } else if (pmedium->tymed == TYMED_HGLOBAL && pmedium->hGlobal) {
        GlobalFree(pmedium->hGlobal);
    } else if (pmedium->tymed == TYMED_ISTREAM && pmedium->pstm) {
        pmedium->pstm->Release();
    }
    // The medium is marked empty and forgets its release object; its handle is left as it was.
    pmedium->tymed = TYMED_NULL;
    pmedium->pUnkForRelease = nullptr;
}
