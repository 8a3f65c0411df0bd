// The printout of what the user's actions do, as it happens: every prompt shown and how it was
// answered, and, while an action runs, the operations of the configuration-dialog library's dialogs,
// the store's commits and the files the user chose to save to, nested below the action.
#pragma once

#include "indented_output.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace ombrio {

class ActionPrintout {
public:
    // Prints on `out`; nests the lines of an action through `nesting`, when given. Observes the prompts,
    // the dialogs and the store until it is destroyed.
    ActionPrintout(std::ostream& out, IndentedOutput* nesting);
    ~ActionPrintout();
    ActionPrintout(const ActionPrintout&) = delete;
    ActionPrintout& operator=(const ActionPrintout&) = delete;

    // Prints the header, runs the action with its steps nested below, then the line the action answers
    // (its result) at the header's level; files chosen in its save dialogs are reported as written or
    // not.
    void Run(const std::string& header, const std::function<std::string()>& action);
    // How a dialog's operation names the page that holds the dialog's window ("page 3 \"ADC\""); empty
    // for a dialog of no page.
    void SetPageNamer(std::function<std::string(HWND)> namer);
    // Whether a prompt went unanswered (and was cancelled) so far.
    bool Unanswered() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace ombrio
