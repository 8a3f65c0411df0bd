// The views of the tree's tests: every page class has a view, over a page without a window, and the
// classes asked for are recorded in order.
#pragma once

#include "tree/page_classes.h"

#include <vector>

namespace tree_fixture {

std::vector<PageClass>& RequestedPages();

} // namespace tree_fixture
