#pragma once
// Small scene parts for the meta tests, built in code: labels, buttons, the wallet.
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/CoinMaster.h"

namespace meta_test {

inline engine::Text& makeLabel(engine::Scene& scene, const std::string& name,
                               engine::GameObject* parent = nullptr, const std::string& text = {}) {
    engine::Text& label = scene.create(name, parent).add<engine::Text>();
    label.text = text;
    return label;
}

inline engine::Button& makeButton(engine::Scene& scene, const std::string& name,
                                  engine::GameObject* parent = nullptr) {
    return scene.create(name, parent).add<engine::Button>();
}

/// A wallet with its counter and two earned labels (children "Count", "Earned", "Earned2").
inline meta::CoinMaster& makeWallet(engine::Scene& scene, const std::string& name = "Wallet") {
    engine::GameObject& object = scene.create(name);
    meta::CoinMaster& wallet = object.add<meta::CoinMaster>();
    wallet.coinText = makeLabel(scene, "Count", &object);
    wallet.earned = makeLabel(scene, "Earned", &object, "-");
    wallet.earned2 = makeLabel(scene, "Earned2", &object, "-");
    return wallet;
}

}  // namespace meta_test
