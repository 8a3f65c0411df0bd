/*
 * Joins the provider session to a tree, its pages, the remote systems and a source of answers,
 * then carries out the options step by step. The constructor links these parts to each other and
 * to the session's site and host, and the destructor takes the links back. A step goes on past a
 * failed item and remembers it in its result. TypeIntoPages turns the settings no page took into
 * the answer source for the steps after it, and Close reports those still unused, so Close belongs
 * last.
 */
#include "tree_session.h"

#include "create_new_dialog.h"
#include "demo_configuration.h"
#include "demo_machine.h"

#include <pages/text.h>
#include <standin/responder.h>

#include <algorithm>
#include <iostream>
#include <unistd.h>

namespace ombrio {

namespace {

// What answers the questions: the --answer words and --file paths, a password by a line of standard
// input, else the terminal when there is one. The terminal's questions go to standard error, beside the
// printout.
std::shared_ptr<standin::AnswerSource> AnswersOf(const Options& options) {
    // One answer or file is enough to leave the terminal out, even when standard input is one.
    if (!options.answers.empty() || !options.files.empty())
        return standin::AnswersInTurn({standin::ListedFiles(options.files),
                                       standin::ListedAnswers(options.answers),
                                       standin::PasswordAnswers(std::cin, std::cerr)});
    if (isatty(STDIN_FILENO))
        return standin::TerminalAnswers(std::cin, std::cerr);
    return nullptr;
}

} // namespace

// The session, machine, options and stream are kept by reference and must outlive this object.
TreeSession::TreeSession(ProviderSession& session, IobsConfiguration* configuration,
                         const standin::driver::Machine& machine, const Options& options, std::ostream& out,
                         IndentedOutput* nesting)
    : session_(session), machine_(machine), options_(options), out_(out), nesting_(nesting),
      printout_(out, nesting), remoteSystems_(out), tree_(out), pages_(out), answers_(AnswersOf(options)) {
    pages_.SetPictureFolder(options.pictureFolder);
    pages_.SetCommands(options.pageCommands);
    pages_.SetItemNames(options.pageItems);
    pages_.SetActionRunner([this](const std::string& header, const std::function<std::string()>& action) {
        printout_.Run(header, action);
    });
    printout_.SetPageNamer([this](HWND window) { return pages_.PageOfWindow(window); });
    // Without page items neither the host nor the tree is given the pages, though pages_ still
    // serves the other steps.
    if (!options.pageItems.empty()) {
        session.Host().SetPages(&pages_);
        tree_.SetPages(&pages_);
    }
    tree_.SetPrintout(&printout_);
    tree_.SetConfiguration(configuration);
    tree_.SetRemoteSystems(&remoteSystems_);
    tree_.SetRemoteSystemNames(RemoteSystemNames(machine));
    for (const auto& [system, digest] : RemotePasswordDigests(machine))
        remoteSystems_.SetPasswordDigest(system, digest);
    // Handed over only now, so that the site and host get a tree whose configuration and remote
    // systems are already set.
    session.Site().SetTree(&tree_);
    session.Host().SetTree(&tree_);
    // Every question is printed with its answer; one without an answer is cancelled.
    standin::SetUnexpectedPromptHandler([](const standin::Prompt&) {});
    standin::SetAnswerSource(answers_);
}

TreeSession::~TreeSession() {
    // Close may have closed the pages already; this covers a run that ends without it. Pages and
    // items go while the site, host and configuration are still linked.
    pages_.ClosePages();
    tree_.Clear();
    standin::SetAnswerSource(nullptr);
    // The host and site were given plain pointers to members of this object, so they must drop
    // them before the members are destroyed.
    session_.Host().SetPages(nullptr);
    session_.Host().SetTree(nullptr);
    session_.Site().SetTree(nullptr);
    tree_.SetConfiguration(nullptr);
}

bool TreeSession::Show(const std::vector<GUID>& types) {
    out_ << "Tree:\n";
    for (const NodeRecord& node : ProviderNodes(session_.Provider(), types))
        tree_.Show(session_.Provider(), node);
    tree_.ShowOmbrioNode(session_.Provider(), LocalDevicesNode(), "Devices and Interfaces");
    for (const std::wstring& system : RemoteSystemNames(machine_))
        tree_.ShowOmbrioNode(session_.Provider(), RemoteDevicesNode(system), "Devices and Interfaces");
    // Asked after the last node, since a named item may turn up under any of them.
    const std::vector<std::wstring> missing = pages_.ItemsNotFound();
    for (const std::wstring& name : missing)
        out_ << "No item \"" << pages::Narrow(name) << "\" to show the pages of\n";
    return missing.empty();
}

bool TreeSession::RunRemoteCommands() {
    bool done = true;
    for (const RemoteCommand& command : options_.remoteCommands) {
        // An unknown system is reported and skipped; the commands after it still run.
        if (std::none_of(
                machine_.remoteSystems.begin(), machine_.remoteSystems.end(),
                [&](const standin::driver::RemoteSystem& system) { return system.name == command.system; })) {
            out_ << "No remote system \"" << command.system << "\"\n";
            done = false;
            continue;
        }
        remoteSystems_.Run(command.verb + " " + command.system);
    }
    return done;
}

bool TreeSession::Rename() {
    bool done = true;
    for (const auto& [name, newName] : options_.renames)
        done = tree_.Rename(name, newName) && done;
    // The call stands left of &&, so a failure does not short-circuit the rest: if the first of
    // three renames fails, the other two are still tried and the result is false.
    return done;
}

bool TreeSession::TypeIntoPages() {
    bool done = true;
    std::vector<ControlSetting> waiting;
    for (const ControlSetting& setting : options_.controlSettings) {
        const pages::PagePrinter::Typing typing =
            pages_.TypeInto(setting.page, setting.control, setting.value);
        done = done && !typing.refused;
        // A setting that reached no page is not a failure yet; it waits for a dialog, and Close
        // counts it if it stays unused.
        if (!typing.pages)
            waiting.push_back(setting);
    }
    pages_.RefreshNodes();
    // Made even when nothing waits. It is given the earlier answers because it takes their place
    // as the answer source.
    dialogSettings_ = std::make_shared<DialogSettings>(waiting, answers_, out_, nesting_);
    standin::SetAnswerSource(dialogSettings_);
    return done;
}

bool TreeSession::RunCommands() {
    bool done = true;
    for (const std::string& command : options_.entryCommands) {
        done = tree_.RunCommand(command) && done;
        // Refreshed after each command, failed or not, before the next one runs.
        pages_.RefreshNodes();
    }
    return done;
}

bool TreeSession::CreateNew() {
    if (!options_.createNew)
        return true;
    return SUCCEEDED(RunCreateNew(session_.Provider(), out_));
}

bool TreeSession::Close() {
    // Closing runs the pages' commands, so their failures and unanswered questions can be read
    // only afterwards.
    pages_.ClosePages();
    bool done = !pages_.CommandsFailed();
    // Null when TypeIntoPages has not run.
    if (dialogSettings_) {
        for (const ControlSetting& setting : dialogSettings_->Unused()) {
            // A setting for page Axis begins the line with No "Axis" page; one with an empty page
            // name begins it with No page.
            out_ << "No " << (setting.page.empty() ? "" : "\"" + setting.page + "\" ")
                 << "page, dialog or wizard page has a control " << setting.control << "\n";
            done = false;
        }
        done = done && !dialogSettings_->Refused();
    }
    if (printout_.Unanswered()) {
        out_ << "A question had no answer and was cancelled (--answer gives the answers)\n";
        done = false;
    }
    return done;
}

} // namespace ombrio
