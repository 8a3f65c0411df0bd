// A stream buffer that writes each line of its text to another, preceded by an indent: the host's
// printout nests what an action does below the action.
#pragma once

#include <cstddef>
#include <streambuf>
#include <string>

namespace ombrio {

class IndentedOutput : public std::streambuf {
public:
    // Writes to `target`, which must outlive it.
    explicit IndentedOutput(std::streambuf* target) : target_(target) {}
    std::streambuf* Target() const { return target_; }

    // Lines begun from now on are indented by two more, or two fewer, spaces.
    void Deeper() { indent_ += 2; }
    void Shallower() { indent_ = indent_ >= 2 ? indent_ - 2 : 0; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override { return target_->pubsync(); }

private:
    std::streambuf* target_;
    size_t indent_ = 0;
    bool lineStart_ = true;
};

// The stream's lines are nested one level deeper while it lives.
class Nested {
public:
    explicit Nested(IndentedOutput* output) : output_(output) {
        if (output_)
            output_->Deeper();
    }
    ~Nested() {
        if (output_)
            output_->Shallower();
    }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

private:
    IndentedOutput* output_;
};

} // namespace ombrio
