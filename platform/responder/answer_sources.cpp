// The host's answer sources: the terminal, and answers listed on the command line.
#include <standin/responder.h>

#include <istream>
#include <ostream>

namespace {

class TerminalSource : public standin::AnswerSource {
public:
    TerminalSource(std::istream& in, std::ostream& out) : in(in), out(out) {}
    std::optional<standin::Answer> AnswerTo(const standin::Prompt& prompt) override {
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
        if (next == words.size())
            return std::nullopt;
        return standin::ParseAnswer(prompt, words[next++]);
    }

private:
    std::vector<std::string> words;
    size_t next = 0;
};

} // namespace

namespace standin {
std::shared_ptr<AnswerSource> TerminalAnswers(std::istream& in, std::ostream& out) {
    return std::make_shared<TerminalSource>(in, out);
}
std::shared_ptr<AnswerSource> ListedAnswers(std::vector<std::string> words) {
    return std::make_shared<ListedSource>(std::move(words));
}
} // namespace standin
