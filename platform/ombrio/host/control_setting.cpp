/*
 * Parses the text of a control setting and applies parsed settings to dialogs and wizard pages as
 * their prompts come up. AnswerTo works the controls that match in the prompt's window and marks
 * those settings used, and only then lets the wrapped answer source answer the prompt. A used
 * setting is not tried again, so each one takes effect in a single window and Unused can tell
 * which never found a control.
 */
#include "control_setting.h"

#include <pages/control_work.h>

namespace ombrio {

namespace {

// Decimal digits, or "0x" and hexadecimal digits, of a value no higher than `highest`.
bool ControlId(const std::string& text, unsigned highest, unsigned& value) {
    // A bare "0x" is too short to count as hexadecimal; it is read as decimal and refused at the
    // 'x'.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const unsigned base = hex ? 16 : 10;
    const size_t first = hex ? 2 : 0;
    if (text.size() == first)
        return false;
    unsigned long long number = 0;
    for (size_t i = first; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        number = number * base + digit;
        // Testing after each digit keeps the number from overflowing, however long the text: with
        // a limit of 65535, "70000" passes as 7000 and is refused at its fifth digit.
        if (number > highest)
            return false;
    }
    value = static_cast<unsigned>(number);
    return true;
}

} // namespace

std::optional<standin::Answer> DialogSettings::AnswerTo(const standin::Prompt& prompt) {
    const bool worked =
        prompt.kind == standin::PromptKind::Dialog || prompt.kind == standin::PromptKind::Wizard;
    for (size_t i = 0; worked && prompt.window && i < settings_.size(); ++i) {
        const ControlSetting& setting = settings_[i];
        if (used_[i] ||
            (!setting.page.empty() && setting.page != prompt.caption && setting.page != prompt.text))
            continue;
        const pages::ControlWork work = pages::WorkControl(prompt.window, setting.control, setting.value);
        // A setting whose control is not here stays unused and is offered to the next prompt.
        if (!work.found)
            continue;
        // Finding the control uses the setting up, even when the control refuses the value; the
        // refusal is remembered for Refused.
        used_[i] = true;
        refused_ = refused_ || !work.done;
        Nested nested(nesting_);
        out_ << (prompt.kind == standin::PromptKind::Wizard ? "wizard page \"" + prompt.text
                                                            : "dialog \"" + prompt.caption)
             << "\": " << work.said << "\n";
    }
    return answers_ ? answers_->AnswerTo(prompt) : std::nullopt;
}

std::vector<ControlSetting> DialogSettings::Unused() const {
    std::vector<ControlSetting> unused;
    for (size_t i = 0; i < settings_.size(); ++i)
        if (!used_[i])
            unused.push_back(settings_[i]);
    return unused;
}

// The first '=' ends the target, so a value may contain more of them: "General:0x3E9=a=b" gives
// page "General", control 1001 and value "a=b". Read the setting only after true, since the
// control id is stored before the page is checked.
bool ParseControlSetting(const std::string& text, ControlSetting& setting, std::string& problem) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
        problem = "\"" + text + "\" is not [PAGE:]CONTROL=VALUE";
        return false;
    }
    const std::string target = text.substr(0, equals);
    const size_t colon = target.rfind(':');
    const std::string control = colon == std::string::npos ? target : target.substr(colon + 1);
    if (!ControlId(control, kHighestControlId, setting.control)) {
        problem = "\"" + control + "\" is no control id (decimal or 0x hexadecimal, 0 to " +
                  std::to_string(kHighestControlId) + ")";
        return false;
    }
    setting.page = colon == std::string::npos ? std::string() : target.substr(0, colon);
    if (colon != std::string::npos && setting.page.empty()) {
        problem = "\"" + text + "\" names no page before the ':'";
        return false;
    }
    setting.value = text.substr(equals + 1);
    return true;
}

} // namespace ombrio
