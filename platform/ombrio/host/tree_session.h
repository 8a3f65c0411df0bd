// The tree Ombrio shows for the provider and what the user does with it, one step per option: the
// remote connections, renames, typing into the pages, dialogs and wizard pages, the commands of the
// tree's entries, Create New, and the pages' own commands as the pages close. Each step prints what it
// does as it happens and answers whether everything it was asked to do was done.
#pragma once

#include "action_printout.h"
#include "command_line.h"
#include "control_setting.h"
#include "node_tree.h"
#include "provider_session.h"

#include <pages/page_printer.h>
#include <remote_systems.h>
#include <standin/driver.h>

#include <memory>
#include <ostream>

namespace ombrio {

class TreeSession {
public:
    // The session's host interfaces serve the tree until the session ends.
    TreeSession(ProviderSession& session, IobsConfiguration* configuration,
                const standin::driver::Machine& machine, const Options& options, std::ostream& out,
                IndentedOutput* nesting);
    ~TreeSession();
    TreeSession(const TreeSession&) = delete;
    TreeSession& operator=(const TreeSession&) = delete;

    // The provider's own nodes, then Ombrio's devices-and-interfaces node of each system, with the pages
    // of the items --pages names.
    bool Show(const std::vector<GUID>& types);
    bool RunRemoteCommands();
    bool Rename();
    // The --set values go to the open pages; those no page takes wait for the dialogs and wizard pages.
    bool TypeIntoPages();
    bool RunCommands();
    bool CreateNew();
    // Prints the pages as they are left and runs their commands; names the --set values nothing took and
    // the questions left unanswered.
    bool Close();

private:
    ProviderSession& session_;
    const standin::driver::Machine& machine_;
    const Options& options_;
    std::ostream& out_;
    IndentedOutput* nesting_;
    ActionPrintout printout_;
    RemoteSystems remoteSystems_;
    NodeTree tree_;
    pages::PagePrinter pages_;
    std::shared_ptr<standin::AnswerSource> answers_;
    std::shared_ptr<DialogSettings> dialogSettings_;
};

} // namespace ombrio
