#pragma once
// Initialises the social-network SDK at every scene load (or, when it already is, reports an
// app activation). Nothing in the game waits for it or looks at the outcome.
#include <string>

#include "engine/Component.h"
#include "engine/Reflect.h"

namespace engine {
class World;
}

namespace meta {

class SocialInit : public engine::Component {
    ENGINE_COMPONENT(SocialInit)
  public:
    /// The application's identity handed to the SDK's initialisation. Empty: the
    /// "socialAppId" setting is used.
    std::string appId;

    void reflect(engine::FieldVisitor& f) override { f.field("appId", appId); }

    void onCreate() override;

    /// The SDK's completion call-back. It may arrive after this scene is gone, so it touches
    /// only the SDK and the debug log of the World (which outlives scenes).
    static void InitCallback(engine::World& world);

  private:
    std::string resolvedAppId() const;
};

}  // namespace meta
