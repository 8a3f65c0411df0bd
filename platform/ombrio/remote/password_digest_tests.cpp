/*
 * Checks the digest functions with fixed inputs: known texts are hashed and compared with expected
 * digests read through DigestFromHex, so the hashing and the hex reader vouch for each other.
 */
#include "password_digest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ombrio::DigestFromHex;
using ombrio::DigestOf;

TEST(PasswordDigest, IsTheTextsSha256) {
    // The lengths 0, 3, 56 and 1000 reach different paddings: 56 bytes plus the padding byte and
    // the 8-byte length make 65, one more than a 64-byte block holds.
    const std::pair<std::string, const char*> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
    };
    for (const auto& [text, hex] : cases)
        EXPECT_EQ(DigestOf(text), *DigestFromHex(hex)) << text.size();
}

TEST(PasswordDigest, IsReadFromExactlySixtyFourHexDigits) {
    EXPECT_TRUE(DigestFromHex(std::string(64, 'A')));
    EXPECT_FALSE(DigestFromHex(std::string(63, 'a')));
    EXPECT_FALSE(DigestFromHex(std::string(65, 'a')));
    // The length is right here, so only the character outside the hexadecimal digits can cause the
    // refusal.
    EXPECT_FALSE(DigestFromHex(std::string(63, 'a') + "g"));
    EXPECT_TRUE(ombrio::MatchesDigest("abc", DigestOf("abc")));
    EXPECT_FALSE(ombrio::MatchesDigest("abd", DigestOf("abc")));
}

} // namespace
