/*
 * Keeps a tree of objects in which a parent owns its children and the scene owns the roots. Local
 * position, rotation and scale are stored; world values are worked out on request by walking up
 * the parents. Changes flow down instead: a placement change reaches the physics bodies in the
 * subtree, and an activity change refreshes the flags below before the scene runs the create and
 * activate moments.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Dividing by a zero scale gives 0 instead of infinity or NaN, so a flattened axis maps back to 0.
float safeDivide(float a, float b) {
    return b == 0 ? 0 : a / b;
}

}  // namespace

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), life_(std::make_shared<ObjectLife>()) {
    life_->object = this;
}

// The life record is shared and can outlast the object, so it is marked dead for whoever still
// holds it.
GameObject::~GameObject() {
    life_->alive = false;
    life_->object = nullptr;
}

std::string GameObject::path() const {
    // Written from the end, in one string: every build and message asks for paths.
    std::size_t length = name_.size();
    for (const GameObject* at = parent_; at; at = at->parent_)
        length += at->name_.size() + 1;
    // The separators are already in place, so the loop writes names alone: for Bc under A the
    // length is 4, Bc goes to 2 and A to 0.
    std::string path(length, '/');
    for (const GameObject* at = this; at; at = at->parent_) {
        length -= at->name_.size();
        path.replace(length, at->name_.size(), at->name_);
        if (length > 0) --length;
    }
    return path;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInScene(parent_ ? parent_->activeInScene_ : true);
    scene_->runCreateAndActivate(*this);
}

void GameObject::refreshActiveInScene(bool parentActive) {
    activeInScene_ = activeSelf_ && parentActive && !template_ && !dead_;
    for (auto& c : children_)
        c->refreshActiveInScene(activeInScene_);
}

// Descends one name at a time through direct children, taking the first match; a missing name or
// an empty path gives null.
GameObject* GameObject::child(std::string_view relativePath) const {
    const GameObject* at = this;
    while (!relativePath.empty() && at) {
        auto slash = relativePath.find('/');
        std::string_view part = relativePath.substr(0, slash);
        relativePath =
            slash == std::string_view::npos ? std::string_view{} : relativePath.substr(slash + 1);
        const GameObject* next = nullptr;
        for (auto& c : at->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        at = next;
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (template_ || (parent && (parent->template_ || &parent->scene() != scene_)))
        throw EngineError("setParent: " + path() + " and its new parent must be scene objects");
    // The walk starts at the new parent itself, so a cycle, including parent == this, is refused
    // before anything changes.
    for (const GameObject* p = parent; p; p = p->parent_)
        if (p == this) throw EngineError("setParent: " + path() + " under its own child");

    // Read while the old parent is still linked, since all three depend on parent_.
    Vec3 worldPosition = position();
    Quat worldRotation = rotation();
    Vec3 worldScale = lossyScale();

    // The whole subtree's bodies leave the old ancestors' counts here and join the new ones once
    // parent_ has changed.
    const int carried = bodiesBelow_ + (body_ ? 1 : 0);
    countBodiesAbove(-carried);
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
    // self owns the object between the two lists; erasing a slot that still owned it would destroy
    // it.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    parent_ = parent;
    (parent ? parent->children_ : scene_->roots_).push_back(std::move(self));
    countBodiesAbove(carried);

    if (keepWorld) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        Vec3 parentScale = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        setLocalScale({safeDivide(worldScale.x, parentScale.x),
                       safeDivide(worldScale.y, parentScale.y),
                       safeDivide(worldScale.z, parentScale.z)});
    }
    // Needed without keepWorld too: the local values stay, but the new parent alone can shift this
    // body and those below.
    placementChanged();
    refreshActiveInScene(parent ? parent->activeInScene_ : true);
    scene_->runCreateAndActivate(*this);
}

void GameObject::setLayer(int layer) {
    layer_ = layer;
    bodyChanged();
}

// --- transform -----------------------------------------------------------------------------

void GameObject::bodyChanged(bool behavioursAdded) const {
    if (body_) scene_->physics().bodyChanged(*body_, behavioursAdded);
}

void GameObject::placementChanged(bool positionOnly) const {
    if (body_) {
        if (positionOnly)
            // A root's local position is its world position.
            scene_->physics().bodyMoved(*body_, parent_ ? nullptr : &localPosition_);
        else
            scene_->physics().bodyChanged(*body_, false);
    }
    // Relies on exact counts: a count of 0 above a real body would leave that body's physics
    // placement stale.
    if (bodiesBelow_ == 0) return;
    for (auto& c : children_)
        c->placementChanged(positionOnly);
}

void GameObject::countBodiesAbove(int delta) const {
    if (delta == 0) return;
    for (const GameObject* p = parent_; p; p = p->parent_)
        p->bodiesBelow_ += delta;
}

void GameObject::setLocalPosition(Vec3 local) {
    localPosition_ = local;
    placementChanged(true);
}

void GameObject::setLocalRotation(Quat local) {
    localRotation_ = local;
    placementChanged();
}

void GameObject::setLocalScale(Vec3 local) {
    localScale_ = local;
    placementChanged();
}

Vec3 GameObject::transformPoint(Vec3 local) const {
    Vec3 p = localPosition_ + localRotation_.rotate(localScale_ * local);
    return parent_ ? parent_->transformPoint(p) : p;
}

// Undoes transformPoint in reverse order, outermost parent first: with position 5 and scale 2,
// unrotated, local 1 maps to 7 and back as (7 - 5) / 2 = 1.
Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec3 unrotated = localRotation_.inverse().rotate(p - localPosition_);
    return {safeDivide(unrotated.x, localScale_.x), safeDivide(unrotated.y, localScale_.y),
            safeDivide(unrotated.z, localScale_.z)};
}

Vec3 GameObject::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void GameObject::setPosition(Vec3 world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

Quat GameObject::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void GameObject::setRotation(Quat world) {
    // The world rotation is parent * local, so local is inverse(parent) * world; the factors
    // cannot be swapped.
    setLocalRotation(parent_ ? parent_->rotation().inverse() * world : world);
}

// Multiplies axis by axis and ignores rotation, so it is approximate when a child is rotated under
// an unevenly scaled parent.
Vec3 GameObject::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

// --- picture -------------------------------------------------------------------------------

Vec3 GameObject::drawnTransformPoint(Vec3 local) const {
    Vec3 p = localPosition_ + localRotation_.rotate(drawnLocalScale() * local);
    return parent_ ? parent_->drawnTransformPoint(p) : p;
}

Vec3 GameObject::drawnPosition() const {
    return parent_ ? parent_->drawnTransformPoint(localPosition_) : localPosition_;
}

Vec3 GameObject::drawnLossyScale() const {
    return parent_ ? parent_->drawnLossyScale() * drawnLocalScale() : drawnLocalScale();
}

// --- behaviours ----------------------------------------------------------------------------

Component& GameObject::addComponent(std::unique_ptr<Component> c) {
    Component& added = *c;
    // Set before registration and moments, because scene() and world() go through it.
    added.object_ = this;
    components_.push_back(std::move(c));
    bodyChanged(true);
    if (!template_) scene_->registerComponent(added);
    if (activeInScene_) scene_->runMoments({this});
    return added;
}

}  // namespace engine
