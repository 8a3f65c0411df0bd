// The README's examples, each run as a user runs it: from a folder of its own, "platform/" meaning the
// repository's and "build/" the build's folder; each ends with status 0.
#include "testing/host_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

// The command lines of the README's examples block, without "./dev demo".
std::vector<std::string> ExampleLines() {
    std::ifstream readme(README_PATH);
    std::vector<std::string> lines;
    bool inSection = false, inBlock = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.rfind("#", 0) == 0 && !inBlock)
            inSection = line == "### Examples";
        else if (inSection && line.rfind("```", 0) == 0)
            inBlock = !inBlock;
        else if (inBlock && line.rfind("./dev demo", 0) == 0)
            lines.push_back(line.substr(std::string("./dev demo").size()));
    }
    return lines;
}

// The words of a command line as the shell splits them: blanks between words, double quotes around
// parts of a word.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

// A path of the repository or of the build, where the example names one, written as the system writes
// paths: a Windows file dialog refuses a typed name with forward slashes.
std::string Located(const std::string& word) {
    for (const auto& [prefix, folder] :
         {std::pair<std::string, std::string>{"platform/", SOURCE_PATH "/platform/"},
          std::pair<std::string, std::string>{"build/", BUILD_PATH "/"}})
        if (word.rfind(prefix, 0) == 0)
            return fs::path(folder + word.substr(prefix.size())).make_preferred().string();
    return word;
}

class ReadmeExample : public testing::TestWithParam<std::string> {};

TEST(ReadmeExamples, AreThere) {
    EXPECT_GE(ExampleLines().size(), 10u) << "the README's examples block is read";
    EXPECT_EQ(Words(R"( --run "A > B" --set 1227="Virtual Q658" x)"),
              (std::vector<std::string>{"--run", "A > B", "--set", "1227=Virtual Q658", "x"}));
}

TEST_P(ReadmeExample, EndsWithStatusZero) {
    const std::string& command = GetParam();
    // A folder of this run's own: other builds' suites may run the same examples at the same time.
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    const fs::path folder =
        fs::temp_directory_path() / ("readme-example-" + name + "-" + std::to_string(std::random_device()()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::vector<std::string> arguments;
    for (const std::string& word : Words(command))
        arguments.push_back(Located(word));
    const host_testing::HostRun run = host_testing::RunHost(HOST_PATH, arguments, folder.string());
    EXPECT_EQ(run.status, 0) << "./dev demo" << command << "\n" << run.output;
    EXPECT_FALSE(run.output.empty());
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Readme, ReadmeExample, testing::ValuesIn(ExampleLines()));

} // namespace
