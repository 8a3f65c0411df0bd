/*
 * Puts off deleting objects that are still in use. DeleteWhenIdle files the object with its busy
 * test and a COM reference, and a posted message makes a hidden window run the tests, delete what
 * is idle and post again while something waits. It depends on the calling thread pumping messages.
 */
#include "pages/deferred_deletion.h"

#include <atlbase.h>

#include <memory>
#include <vector>

namespace {

// A hidden window of the module that receives its own reminders through the message queue; it goes
// when nothing waits any more.
class CDeferredDeletions : public CWnd {
public:
    static CDeferredDeletions& Instance() {
        static CDeferredDeletions deletions;
        return deletions;
    }

    void Add(CObject* object, std::function<bool()> busy, IUnknown* hold) {
        m_waiting.push_back({object, std::move(busy), hold});
        if (!m_hWnd)
            CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0);
        Remind();
    }

protected:
    LRESULT OnReminder(WPARAM, LPARAM) {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        std::vector<Waiting> waiting;
        // Works on a list taken out of the member, so an Add made during a busy test or a
        // destructor cannot upset the loop.
        waiting.swap(m_waiting);
        for (Waiting& entry : waiting) {
            if (entry.busy()) {
                m_waiting.push_back(std::move(entry));
                continue;
            }
            delete entry.object;
            // Released after the delete, so that what it holds outlives the object's destructor.
            entry.hold.Release();
        }
        if (!m_waiting.empty())
            Remind();
        else
            DestroyWindow();
        return 0;
    }

private:
    static constexpr UINT kReminder = WM_USER + 1;
    struct Waiting {
        CObject* object;
        std::function<bool()> busy;
        CComPtr<IUnknown> hold;
    };
    void Remind() { PostMessage(kReminder); }

    std::vector<Waiting> m_waiting;

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDeferredDeletions, CWnd)
ON_MESSAGE(CDeferredDeletions::kReminder, OnReminder)
END_MESSAGE_MAP()

} // namespace

void DeleteWhenIdle(CObject* object, std::function<bool()> busy, IUnknown* hold) {
    CDeferredDeletions::Instance().Add(object, std::move(busy), hold);
}
