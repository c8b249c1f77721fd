/*
 * Checks Crypto's SHA-256 against fixed digests, in hex and as raw bytes. The hex form is proved
 * first by the table, and the raw form is then compared with it through ToHex.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Crypto.h"

namespace {

using engine::Crypto;

struct DigestCase {
    std::string message;
    const char* hex;
};

TEST(CryptoTest, Sha256MatchesKnownVectors) {
    // The lengths matter: 56 bytes leave no room in a 64-byte block for the padding and length, so
    // a second block is needed. The last row passes its length, 1 + 1 + 2 + 3 = 7, or the string
    // would end at the zero.
    const DigestCase cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1'000'000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // Every byte counts: an embedded zero and UTF-8 text.
        {std::string("a\0\xc3\xa9\xe2\x9c\x93", 7), "f463972151d8d1323c31fb162fb113c4e100a10659c4e96b1e36de6dfc8460a2"},
    };
    for (const DigestCase& c : cases) {
        EXPECT_EQ(Crypto::Sha256Hex(c.message), c.hex) << "message of " << c.message.size() << " bytes";
    }
}

TEST(CryptoTest, RawDigestIsTheHexDigestsBytes) {
    const Crypto::Sha256Digest digest = Crypto::Sha256("abc");
    EXPECT_EQ(digest.front(), 0xba);
    EXPECT_EQ(digest.back(), 0xad);
    EXPECT_EQ(Crypto::ToHex(digest.data(), digest.size()), Crypto::Sha256Hex("abc"));
}

}  // namespace
