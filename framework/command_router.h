// The list of extension handlers to which a sub-object hands the requests its owner did not answer.
#pragma once

#include <atlbase.h>

#include <vector>

// Interface pointers of type I, each holding one reference, asked in the order they were added.
template <class I> class CobRouter {
public:
    CobRouter() = default;
    CobRouter(const CobRouter&) = delete;
    CobRouter& operator=(const CobRouter&) = delete;
    ~CobRouter() { ReleaseRoutes(); }

    // Appends the handler with a reference of its own.
    void AddRoute(I* route) { m_routes.emplace_back(route); }
    const std::vector<CComPtr<I>>& Routes() const { return m_routes; }
    // The list is emptied before the handlers are released, in the order they were added.
    void ReleaseRoutes() {
        std::vector<CComPtr<I>> routes;
        routes.swap(m_routes);
        for (CComPtr<I>& route : routes)
            route.Release();
    }

private:
    std::vector<CComPtr<I>> m_routes;
};
