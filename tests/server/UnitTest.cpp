/*
 * Checks the server's small helpers against fixed tables and values, with no database or HTTP
 * server.
 */
#include <gtest/gtest.h>

#include "server/Crypto.h"
#include "server/Settings.h"
#include "server/Username.h"

namespace zorvic::server {
namespace {

TEST(UsernameKey, AcceptsTheNameRulesAndFoldsCase) {
    const std::pair<const char*, const char*> good[] = {
        {"Ann", "ann"}, {" ANN ", "ann"}, {"ÉLODIE", "élodie"}, {"Ωmega_7", "ωmega_7"}, {"李小明", "李小明"},
        {"a b-c_d", "a b-c_d"}, {"ABCDEFGHIJKLMNOP", "abcdefghijklmnop"}, {"Error", "error"},
        {"  Abc  ", "abc"}, {"Åsa", "åsa"}};
    for (const auto& [name, key] : good) EXPECT_EQ(UsernameKey(name), std::optional<std::string>(key)) << name;
    // Spaces at the ends do not count, so "  ab  " is as short as "ab" and fails, while 16 letters
    // pass and 17 fail. "Error" is allowed as a whole name but "anerror" is not. The split literal
    // keeps "ab" out of the hex escape before it.
    const char* bad[] = {"", "   ", "ABCDEFGHIJKLMNOPQ", "<b>ann", "a\nb", "a\x7f", "ann\xff", "\xc0\xaf" "ab",
                         "emoji\xf0\x9f\x98\x80", "anerror",
                         "O'Neil J.R.", "ab", "  ab  ", "a.b", "a@b"};
    for (const char* name : bad) EXPECT_EQ(UsernameKey(name), std::nullopt) << name;
}

TEST(Crypto, Sha256AndUuid) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_TRUE(SignatureMatches(Sha256Hex("x"), Sha256Hex("x")));
    EXPECT_FALSE(SignatureMatches(Sha256Hex("x").substr(1), Sha256Hex("x")));
    const std::string uuid = NewUuidV4();
    EXPECT_TRUE(LooksLikeUuid(uuid)) << uuid;
    EXPECT_FALSE(LooksLikeUuid("<>"));
    // Well formed up to the last letter, G, which is no hex digit.
    EXPECT_FALSE(LooksLikeUuid("D0E5F00D-0000-4000-8000-00000000BEEG"));
}

TEST(Settings, PortOfTheApiAddress) {
    EXPECT_EQ(PortOf("http://127.0.0.1:8765"), 8765);
    EXPECT_EQ(PortOf("https://api.example.test:443/base"), 443);
    // An address without a port gives no value, not the scheme's usual 80; 99999 is over the limit
    // of 65535.
    EXPECT_EQ(PortOf("http://127.0.0.1"), std::nullopt);
    EXPECT_EQ(PortOf("http://127.0.0.1:99999"), std::nullopt);
}

TEST(Settings, ShippedSaltsAreRead) {
    const Settings s = Settings::Load(std::string(ZORVIC_SOURCE_DIR) + "/assets/settings.json");
    EXPECT_EQ(s.port, 8765);
    EXPECT_EQ(s.playerSalt.size(), 12u);
    EXPECT_EQ(s.scoreSalt.size(), 16u);
    EXPECT_EQ(s.claimSalt.size(), 12u);
}

}  // namespace
}  // namespace zorvic::server
