#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

class Service : public Component {};
class AdsService : public Service {};
class Other : public Component {};

// Lookups by type find a component of the type or of a type derived from it,
// in registration order, also after the same questions were asked before
// (the answer per concrete type is remembered).
TEST(SceneLookupTest, ByTypeFindsDerivedTypesInOrderAndSkipsWhatIsGone) {
    Scene scene;
    Other* other = scene.CreateObject("other")->AddComponent<Other>();
    GameObject* hidden = scene.CreateObject("hidden");
    AdsService* ads = hidden->AddComponent<AdsService>();
    hidden->SetActive(false);
    Service* plain = scene.CreateObject("plain")->AddComponent<Service>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(scene.FindObjectOfType<Service>(), plain) << round;
        EXPECT_EQ(scene.FindObjectOfType<Service>(true), ads) << round;
        EXPECT_EQ(scene.FindObjectOfType<AdsService>(), nullptr) << round;
        EXPECT_EQ(scene.FindObjectOfType<Other>(true), other) << round;
        EXPECT_EQ(scene.FindObjectsOfType<Service>(true), (std::vector<Service*>{ads, plain})) << round;
    }
    plain->Destroy();
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(scene.FindObjectOfType<Service>(), nullptr);
    EXPECT_EQ(scene.FindObjectsOfType<Service>(true), (std::vector<Service*>{ads}));
}

}  // namespace
