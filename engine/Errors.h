#pragma once
// The failure convention: reading an empty reference or an index outside a list throws one of
// these. The engine catches them around every moment, click listener, routine resume and tween
// callback, writes one warning line and carries on. Game code never catches them itself.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class EngineError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// An empty handle, a look-up that found nothing, or a missing behaviour on an object.
class MissingReference : public EngineError {
  public:
    using EngineError::EngineError;
};

class IndexOutOfRange : public EngineError {
  public:
    using EngineError::EngineError;
};

/// Checked list access for designer-set lists: an index outside the list throws IndexOutOfRange.
template <class T>
T& at(std::vector<T>& list, long long index, const char* what = "list") {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw IndexOutOfRange(std::string(what) + ": index " + std::to_string(index) +
                              " outside a list of " + std::to_string(list.size()));
    return list[static_cast<std::size_t>(index)];
}
template <class T>
const T& at(const std::vector<T>& list, long long index, const char* what = "list") {
    return at(const_cast<std::vector<T>&>(list), index, what);
}

}  // namespace engine
