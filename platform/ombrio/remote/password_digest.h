// The digest by which a remote system knows its password: SHA-256 of the password's UTF-8 text. The
// host keeps the digest, never the password.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ombrio {

using PasswordDigest = std::array<uint8_t, 32>;

PasswordDigest DigestOf(std::string_view password);
// The digest written as 64 hexadecimal digits; none for any other text.
std::optional<PasswordDigest> DigestFromHex(std::string_view hex);
// Whether the password has the digest; the comparison takes as long whatever differs.
bool MatchesDigest(std::string_view password, const PasswordDigest& digest);

} // namespace ombrio
