// The host's answer sources: the terminal, answers listed on the command line, passwords read as lines
// of input, and sources asked in turn.
#include "hidden_typing.h"

#include <standin/responder.h>

#include <iostream>
#include <istream>
#include <limits>
#include <ostream>

namespace {

// A password holds at most this many characters, as the system's logon does.
constexpr size_t kLongestPassword = 256;

// What is wrong with a password line, or nothing: a NUL would cut it short where it is handed on as a
// text, and a line beyond the bound is no password anyone types.
std::optional<std::string> PasswordProblem(const std::string& line, bool longer) {
    if (longer)
        return "it is longer than " + std::to_string(kLongestPassword) + " characters";
    if (line.find('\0') != std::string::npos)
        return "it holds a NUL character";
    return std::nullopt;
}

// Reads the rest of a line, keeping at most `most` characters (a UTF-8 sequence counted once, at most
// four bytes each); true when the line held more, whose rest is then skipped unkept.
bool ReadBoundedLine(std::istream& in, std::string& line, size_t most) {
    size_t characters = 0;
    for (int c = in.get(); c != std::char_traits<char>::eof() && c != '\n'; c = in.get()) {
        const bool starts = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if ((starts && ++characters > most) || line.size() == most * 4) {
            SecureZeroMemory(line.data(), line.size());
            line.clear();
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            return true;
        }
        line += static_cast<char>(c);
    }
    return false;
}

// One line of input as the answer to a password prompt; nothing at the end of the input. A line that
// is no password is refused at once with a message, as if the prompt was cancelled.
std::optional<standin::Answer> ReadPassword(const standin::Prompt& prompt, std::istream& in,
                                            std::ostream& out) {
    out << standin::Describe(prompt) << "\n> " << std::flush;
    std::string line;
    line.reserve(kLongestPassword * 4);
    bool longer = false;
    {
        HiddenTyping hidden(in);
        if (in.peek() == std::char_traits<char>::eof())
            return std::nullopt;
        longer = ReadBoundedLine(in, line, kLongestPassword);
    }
    out << "\n";
    const std::optional<std::string> problem = PasswordProblem(line, longer);
    std::optional<standin::Answer> answer =
        problem ? standin::Answer{IDCANCEL, {}} : standin::ParseAnswer(prompt, line);
    if (problem)
        out << "The password is refused: " << *problem << ".\n";
    SecureZeroMemory(line.data(), line.size());
    return answer;
}

class TerminalSource : public standin::AnswerSource {
public:
    TerminalSource(std::istream& in, std::ostream& out) : in(in), out(out) {}
    std::optional<standin::Answer> AnswerTo(const standin::Prompt& prompt) override {
        if (prompt.kind == standin::PromptKind::Password)
            return ReadPassword(prompt, in, out);
        for (;;) {
            out << standin::Describe(prompt) << "\n> " << std::flush;
            std::string line;
            if (!std::getline(in, line))
                return std::nullopt;
            if (std::optional<standin::Answer> answer = standin::ParseAnswer(prompt, line))
                return answer;
        }
    }

private:
    std::istream& in;
    std::ostream& out;
};

class ListedSource : public standin::AnswerSource {
public:
    explicit ListedSource(std::vector<std::string> words) : words(std::move(words)) {}
    std::optional<standin::Answer> AnswerTo(const standin::Prompt& prompt) override {
        if (next == words.size() || prompt.kind == standin::PromptKind::Password)
            return std::nullopt;
        return standin::ParseAnswer(prompt, words[next++]);
    }

private:
    std::vector<std::string> words;
    size_t next = 0;
};

class FileSource : public standin::AnswerSource {
public:
    explicit FileSource(std::vector<std::string> paths) : paths(std::move(paths)) {}
    std::optional<standin::Answer> AnswerTo(const standin::Prompt& prompt) override {
        if (next == paths.size() ||
            (prompt.kind != standin::PromptKind::OpenFile && prompt.kind != standin::PromptKind::SaveFile))
            return std::nullopt;
        return standin::Answer{IDOK, paths[next++]};
    }

private:
    std::vector<std::string> paths;
    size_t next = 0;
};

class PasswordSource : public standin::AnswerSource {
public:
    PasswordSource(std::istream& in, std::ostream& out) : in(in), out(out) {}
    std::optional<standin::Answer> AnswerTo(const standin::Prompt& prompt) override {
        if (prompt.kind != standin::PromptKind::Password)
            return std::nullopt;
        return ReadPassword(prompt, in, out);
    }

private:
    std::istream& in;
    std::ostream& out;
};

class InTurnSource : public standin::AnswerSource {
public:
    explicit InTurnSource(std::vector<std::shared_ptr<standin::AnswerSource>> sources)
        : sources(std::move(sources)) {}
    std::optional<standin::Answer> AnswerTo(const standin::Prompt& prompt) override {
        for (const std::shared_ptr<standin::AnswerSource>& source : sources)
            if (std::optional<standin::Answer> answer = source->AnswerTo(prompt))
                return answer;
        return std::nullopt;
    }

private:
    std::vector<std::shared_ptr<standin::AnswerSource>> sources;
};

} // namespace

namespace standin {
std::shared_ptr<AnswerSource> TerminalAnswers(std::istream& in, std::ostream& out) {
    return std::make_shared<TerminalSource>(in, out);
}
std::shared_ptr<AnswerSource> ListedAnswers(std::vector<std::string> words) {
    return std::make_shared<ListedSource>(std::move(words));
}
std::shared_ptr<AnswerSource> ListedFiles(std::vector<std::string> paths) {
    return std::make_shared<FileSource>(std::move(paths));
}
std::shared_ptr<AnswerSource> PasswordAnswers(std::istream& in, std::ostream& out) {
    return std::make_shared<PasswordSource>(in, out);
}
std::shared_ptr<AnswerSource> AnswersInTurn(std::vector<std::shared_ptr<AnswerSource>> sources) {
    return std::make_shared<InTurnSource>(std::move(sources));
}
} // namespace standin
