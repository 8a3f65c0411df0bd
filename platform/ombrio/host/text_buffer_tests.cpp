#include "text_buffer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Texts are narrowed by blocks of characters: a character beyond ASCII at any place of any length
// becomes '?' there, and only there.
TEST(TextBufferNarrow, EachCharacterBeyondAsciiBecomesAQuestionMarkWhereverItStands) {
    for (wchar_t beyond : {L'\u0080', L'\u00FF', L'\u0100', L'\u65E5'})
        for (size_t length = 1; length <= 20; ++length)
            for (size_t at = 0; at < length; ++at) {
                std::wstring text(length, L'\u007F');
                text[at] = beyond;
                std::string expected(length, '\x7F');
                expected[at] = '?';
                ombrio::TextBuffer buffer;
                buffer.Append("<");
                EXPECT_EQ(buffer.AppendNarrow(text.c_str()).View(), "<" + expected)
                    << "length " << length << ", at " << at;
            }
    ombrio::TextBuffer buffer;
    EXPECT_EQ(buffer.Append("x").AppendNarrow(nullptr).AppendNarrow(L"").View(), "x");
}

TEST(TextBufferGrowth, WhatWasWrittenStaysAsTheStorageGrowsAndAfterKeep) {
    ombrio::TextBuffer buffer;
    std::string expected;
    for (int i = 0; i < 500; ++i) {
        buffer.AppendNumber(static_cast<unsigned long>(i), 16).Append(1, ' ');
        expected += (std::ostringstream() << std::hex << i).str() + " ";
    }
    EXPECT_EQ(buffer.View(), expected);
    buffer.Keep(3).Append("!");
    EXPECT_EQ(buffer.View(), "0 1!");
    buffer.Keep(100);
    EXPECT_EQ(buffer.View(), "0 1!");
}

// The buffer goes straight into the stream's buffer only where the insertion would write the same.
TEST(TextBufferWrite, AStreamWithAWidthOrInErrorGetsWhatTheInsertionGives) {
    ombrio::TextBuffer buffer;
    buffer.Append("ab");
    std::ostringstream plain, padded, failed;
    buffer.WriteTo(plain);
    padded.width(5);
    buffer.WriteTo(padded);
    failed.setstate(std::ios_base::failbit);
    buffer.WriteTo(failed);
    EXPECT_EQ(plain.str(), "ab");
    EXPECT_EQ(padded.str(), "   ab");
    EXPECT_EQ(padded.width(), 0);
    EXPECT_EQ(failed.str(), "");
}

} // namespace
