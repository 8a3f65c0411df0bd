// The axis numbers the add-axis wizard gives the drive devices it adds.
#pragma once

#include <windows.h>

#include <vector>

// The preferred number when it is at most the limit and not used; otherwise the lowest number from 1
// that is not used (the limit is not applied there). The number chosen joins the used ones.
ULONG ChooseAxisNumber(ULONG preferred, ULONG limit, std::vector<ULONG>& used);
