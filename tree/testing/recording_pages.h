// The pages' services in the tree's tests, registered before any test runs: every page class has a
// view, over a page without a window, and the classes asked for are recorded in order; one class may
// be refused. An item's change observer registers with the provider's site and hands every object
// change to the item, as the pages' observer does.
#pragma once

#include "tree/page_classes.h"

#include <optional>
#include <vector>

namespace tree_fixture {

std::vector<PageClass>& RequestedPages();
// The class whose view cannot be made: its factory throws E_OUTOFMEMORY, as a failed creation does.
std::optional<PageClass>& RefusedPage();

} // namespace tree_fixture
