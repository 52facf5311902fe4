#pragma once
// Click listeners and tween completions outlive nothing: they reach their behaviour through a
// handle, so one that fires after its behaviour's object is gone stops with the usual warning
// instead of touching freed memory.
#include <functional>

#include "engine/Handle.h"

namespace engine {

template <class T>
std::function<void()> bindMethod(T& self, void (T::*method)()) {
    engine::Ref<T> handle(self);
    return [handle, method] { (handle.get().*method)(); };
}

}  // namespace engine
