// The module's resource table of dialog templates and HTML pages: the settings, page, wizard and
// device operations' templates in one list, and the HTML pages.
#include "resources/dialog_templates.h"
#include "resources/operation_dialogs.h"

#include <vector>

namespace {

std::vector<standin::DialogTemplate> AllTemplates() {
    std::vector<standin::DialogTemplate> templates;
    for (auto part : {SettingsTemplates(), PageTemplates(), WizardTemplates(),
                      std::span<const standin::DialogTemplate>(operation_dialogs::kOperationDialogTemplates)})
        templates.insert(templates.end(), part.begin(), part.end());
    return templates;
}

const std::vector<standin::DialogTemplate> kTemplates = AllTemplates();

} // namespace

BV_DIALOG_RESOURCES(kTemplates.data(), kTemplates.size(), HtmlPages().data(), HtmlPages().size());
