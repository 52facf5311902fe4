#pragma once
// One scene file's JSON (comments allowed) together with the line and column of every value
// and key in it, so that problems found long after parsing (a field of the wrong type, a
// reference that finds nothing) still point into the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

/// 1-based; column counts characters (UTF-8 code points), not bytes.
struct SourcePos {
    int line = 0;
    int column = 0;
};

class JsonDocument {
  public:
    /// Parses `text`. A syntax error or a key repeated within one object throws SceneError
    /// naming `fileName` (as given: it is only shown, never opened).
    JsonDocument(std::string fileName, const std::string& text);
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    const std::string& fileName() const { return fileName_; }
    /// The text as read.
    const std::string& text() const { return text_; }
    const Json& root() const { return root_; }

    /// Where `value` (a value inside root()) starts.
    SourcePos positionOf(const Json& value) const;
    /// Where the key of an object member starts, given the member's value; for array items
    /// and the root, where the value starts.
    SourcePos keyPositionOf(const Json& memberValue) const;

    /// Throws SceneError at `value`: this file, its position, the object path and the field.
    [[noreturn]] void fail(const Json& value, const std::string& objectPath,
                           const std::string& field, const std::string& problem) const;
    /// As fail(), at the key of the member whose value is `memberValue`.
    [[noreturn]] void failAtKey(const Json& memberValue, const std::string& objectPath,
                                const std::string& field, const std::string& problem) const;

    /// The parser's position tree (JsonDocument.cpp).
    struct Parsed;

  private:
    /// Where a value (and its key) starts, kept sorted by the value's address: 16 bytes a
    /// value, so that a file of numbers costs a few times its size, not a hundred.
    struct Spot {
        const Json* value;
        std::uint32_t valueOffset;
        std::uint32_t keyOffset;
    };
    /// Returns the node after `node`'s subtree.
    std::uint32_t index(const Json& value, const Parsed& parsed, std::uint32_t node);
    std::string keyAt(std::uint32_t offset) const;
    const Spot* spotOf(const Json& value) const;
    SourcePos positionAt(std::size_t offset) const;

    std::string fileName_;
    Json root_;
    std::vector<std::uint32_t> lineStarts_;
    std::string text_;
    std::vector<Spot> spots_;
};

}  // namespace engine
