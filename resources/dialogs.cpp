// The module's resource table of dialog templates and HTML pages: the settings, page and wizard
// templates in one list, and the HTML pages.
#include "resources/dialog_templates.h"

#include <vector>

namespace {

std::vector<standin::DialogTemplate> AllTemplates() {
    std::vector<standin::DialogTemplate> templates;
    for (auto part : {SettingsTemplates(), PageTemplates(), WizardTemplates()})
        templates.insert(templates.end(), part.begin(), part.end());
    return templates;
}

const std::vector<standin::DialogTemplate> kTemplates = AllTemplates();

} // namespace

extern "C" DECLSPEC_EXPORT const standin::DialogResourceTable StandinDialogTable;
const standin::DialogResourceTable StandinDialogTable = {kTemplates.data(), kTemplates.size(),
                                                         HtmlPages().data(), HtmlPages().size()};
