// The module's dialog templates and HTML pages, gathered into the module's one resource table by
// resources/dialogs.cpp.
#pragma once

#include <standin/dialog_resources.h>

#include <span>

// The twenty-one settings pages' templates.
std::span<const standin::DialogTemplate> SettingsTemplates();
// The templates of the settings-set, command, device and firmware pages.
std::span<const standin::DialogTemplate> PageTemplates();
// The templates of the create-new wizard's pages.
std::span<const standin::DialogTemplate> WizardTemplates();
// The HTML pages of the information pages.
std::span<const standin::HtmlResource> HtmlPages();
