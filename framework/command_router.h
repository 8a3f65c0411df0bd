// The list of extension handlers to which a sub-object hands the requests its owner did not answer.
#pragma once

#include <unknwn.h>

#include <vector>

// Interface pointers of type I, each holding one reference, asked in the order they were added.
template <class I> class CobRouter {
public:
    CobRouter() = default;
    CobRouter(const CobRouter&) = delete;
    CobRouter& operator=(const CobRouter&) = delete;
    ~CobRouter() { ReleaseRoutes(); }

    // Appends the handler with a reference of its own.
    void AddRoute(I* route) {
        route->AddRef();
        m_routes.push_back(route);
    }
    const std::vector<I*>& Routes() const { return m_routes; }
    void ReleaseRoutes() {
        std::vector<I*> routes;
        routes.swap(m_routes);
        for (I* route : routes)
            route->Release();
    }

private:
    std::vector<I*> m_routes;
};
