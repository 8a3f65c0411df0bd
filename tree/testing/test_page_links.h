// What the pages supply to the items, in the tree's tests: every page class has a view, over a page
// without a window, and the classes asked for are recorded in order; one class may be refused. The items'
// change observers are the pages' own (pages/item_observer.cpp).
#pragma once

#include "tree/page_classes.h"

#include <optional>
#include <vector>

namespace tree_fixture {

std::vector<PageClass>& RequestedPages();
// The class whose view cannot be made: its factory throws E_OUTOFMEMORY, as a failed creation does.
std::optional<PageClass>& RefusedPage();

} // namespace tree_fixture
