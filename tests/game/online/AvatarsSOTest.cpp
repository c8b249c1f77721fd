/*
 * Checks how an avatar's id is read from its name and how a picture is then looked up by that id.
 */
#include <gtest/gtest.h>

#include "game/online/AvatarsSO.h"

namespace zorvic::test {
namespace {

TEST(AvatarsSOTest, TheIdIsTheWholeIntegerAfterTheFirstDash) {
    const std::pair<const char*, int> cases[] = {
        {"avatar-12", 12}, {"avatar", -1}, {"avatar-x", -1}, {"a-3-4", -1}, {"avatar-", -1}, {"avatar-7 ", -1},
    };
    for (auto [name, id] : cases) EXPECT_EQ(AvatarsSO::IDAvatar(name), id) << name;
}

TEST(AvatarsSOTest, APictureIsFoundByIdFirstOfDuplicatesAndAfterAPictureIsAdded) {
    AvatarsSO avatars;
    avatars._avatars = {"avatar-1", "other-2", "avatar-2"};
    // Both other-2 and avatar-2 carry id 2; the earlier entry wins, whatever stands before its
    // dash.
    EXPECT_EQ(avatars.Avatar(2), "other-2");
    EXPECT_FALSE(avatars.Avatar(12));
    avatars._avatars.push_back("avatar-12");
    EXPECT_EQ(avatars.Avatar(12), "avatar-12");
}

}  // namespace
}  // namespace zorvic::test
