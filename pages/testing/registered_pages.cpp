// The pages' tests use the module's own page services, as the module registers them on entry.
#include "pages/page_services.h"

namespace {

const bool kRegistered = [] {
    RegisterPageServices(PagesOfTheModule());
    return true;
}();

} // namespace
