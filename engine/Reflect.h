#pragma once
// Field reflection. Each behaviour lists its fields once, in declaration order, in
// `reflect(FieldVisitor&)`; the scene loader, the validator, the state dump and cloning all
// walk that one list.
//
//   void reflect(engine::FieldVisitor& f) override {
//       f.field("hitPoints", hitPoints);
//       f.field("vfx", vfx);              // ObjectRef: a scene path or a template
//       f.field("healthSlider", healthSlider);  // Ref<Slider>: a behaviour on an object
//   }
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {

/// A list of behaviour handles seen without its element type.
class RefListBase {
  public:
    virtual ~RefListBase() = default;
    virtual std::size_t size() const = 0;
    virtual void resize(std::size_t n) = 0;
    virtual ComponentRefBase& at(std::size_t i) = 0;
    /// A handle of the element type, for messages and type checks.
    virtual const ComponentRefBase& prototype() const = 0;
};

template <class T>
class RefListAdapter final : public RefListBase {
  public:
    explicit RefListAdapter(std::vector<Ref<T>>& v) : v_(v) {}
    std::size_t size() const override { return v_.size(); }
    void resize(std::size_t n) override { v_.resize(n); }
    ComponentRefBase& at(std::size_t i) override { return v_[i]; }
    const ComponentRefBase& prototype() const override { return proto_; }

  private:
    std::vector<Ref<T>>& v_;
    Ref<T> proto_;
};

class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;

    virtual void field(const char* name, int& v) = 0;
    virtual void field(const char* name, float& v) = 0;
    virtual void field(const char* name, bool& v) = 0;
    virtual void field(const char* name, std::string& v) = 0;
    virtual void field(const char* name, Color& v) = 0;
    virtual void field(const char* name, Vec2& v) = 0;
    virtual void field(const char* name, Vec3& v) = 0;
    virtual void field(const char* name, LayerMask& v) = 0;
    virtual void field(const char* name, ObjectRef& v) = 0;
    virtual void field(const char* name, ComponentRefBase& v) = 0;
    virtual void field(const char* name, std::vector<int>& v) = 0;
    virtual void field(const char* name, std::vector<float>& v) = 0;
    virtual void field(const char* name, std::vector<ObjectRef>& v) = 0;
    virtual void field(const char* name, RefListBase& v) = 0;

    template <class T>
    void field(const char* name, std::vector<Ref<T>>& v) {
        RefListAdapter<T> adapter(v);
        field(name, static_cast<RefListBase&>(adapter));
    }
};

}  // namespace engine
