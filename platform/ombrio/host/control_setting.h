// The host's --set option: what the user types into, or chooses in, a control of an open page, dialog
// or wizard page.
#pragma once

#include "indented_output.h"

#include <standin/responder.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ombrio {

struct ControlSetting {
    // The page, dialog or wizard page named: its title, or the number the listing gives an open page;
    // empty: any that has the control.
    std::string page;
    unsigned control = 0;
    std::string value;
};

// The highest control id: a dialog template keeps a control's id in 16 bits.
inline constexpr unsigned kHighestControlId = 0xFFFF;

// "[PAGE:]CONTROL=VALUE": CONTROL is decimal or 0x hexadecimal, 0 to kHighestControlId; PAGE is the
// text before the last ':' ahead of the '='. False, with the reason in *problem, for any other text.
bool ParseControlSetting(const std::string& text, ControlSetting& setting, std::string& problem);

// The settings that no open page took, for the dialogs and wizard pages that commands show: each works
// the controls of the first one that has its control (and bears the title it names, if it names one),
// before `answers` answer the prompt. What it does is printed on `out`, below the prompt.
class DialogSettings : public standin::AnswerSource {
public:
    DialogSettings(std::vector<ControlSetting> settings, std::shared_ptr<standin::AnswerSource> answers,
                   std::ostream& out, IndentedOutput* nesting)
        : settings_(std::move(settings)), used_(settings_.size(), false), answers_(std::move(answers)),
          out_(out), nesting_(nesting) {}
    std::optional<standin::Answer> AnswerTo(const standin::Prompt& prompt) override;
    // The settings no dialog or wizard page took.
    std::vector<ControlSetting> Unused() const;
    // Whether a control it found could not take its value.
    bool Refused() const { return refused_; }

private:
    std::vector<ControlSetting> settings_;
    std::vector<bool> used_;
    std::shared_ptr<standin::AnswerSource> answers_;
    std::ostream& out_;
    IndentedOutput* nesting_;
    bool refused_ = false;
};

} // namespace ombrio
