#include "engine/scene/JsonDocument.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>

#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool endsScalar(char c) {
    return isSpace(c) || c == ',' || c == ':' || c == '{' || c == '}' || c == '[' || c == ']' ||
           c == '"' || c == '/';
}

/// Offsets of the tokens that raise a SAX event, in order: brackets, strings (keys included)
/// and literals; commas, colons, blanks and comments raise none. nlohmann's parser raises its
/// events in the same order, so the n-th event belongs to the n-th offset. Only text that
/// parses is ever matched up, so the scan can stay simple.
std::vector<std::uint32_t> eventTokenOffsets(const std::string& text) {
    std::vector<std::uint32_t> offsets;
    const std::size_t n = text.size();
    std::size_t i = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    while (i < n) {
        const char c = text[i];
        if (isSpace(c) || c == ',' || c == ':') {
            ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string::npos) i = n;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else if (c == '{' || c == '}' || c == '[' || c == ']') {
            offsets.push_back(static_cast<std::uint32_t>(i++));
        } else if (c == '"') {
            offsets.push_back(static_cast<std::uint32_t>(i++));
            while (i < n && text[i] != '"')
                i += text[i] == '\\' ? 2 : 1;
            ++i;
        } else {
            offsets.push_back(static_cast<std::uint32_t>(i));
            do
                ++i;
            while (i < n && !endsScalar(text[i]));
        }
    }
    return offsets;
}

}  // namespace

/// The value tree's positions, kept apart from the values while parsing (array items move
/// as their array grows); index() joins the two once both are complete. Nodes are in parse
/// order, each followed by its subtree, so a node's children are found by skipping from one
/// subtree's end to the next; an object member's key is read back from the text.
struct JsonDocument::Parsed {
    struct Node {
        std::uint32_t value = 0;
        std::uint32_t key = 0;  // the value's own offset for array items and the root
        std::uint32_t end = 0;  // the node after this one's subtree
    };
    std::vector<Node> nodes;
};

namespace {

class SpotBuilder final : public nlohmann::json_sax<Json> {
  public:
    /// Far beyond any scene, and shallow enough for the recursive walks over the tree.
    static constexpr std::size_t kMaxDepth = 200;
    /// Values one file may hold: every value costs far more memory than its text, so this
    /// bounds what a file of numbers can cost to load.
    static constexpr std::size_t kMaxValues = 1000000;

    SpotBuilder(Json& root, std::vector<std::uint32_t> tokens)
        : root_(root), tokens_(std::move(tokens)) {}

    bool null() override { return value(nullptr); }
    bool boolean(bool v) override { return value(v); }
    bool number_integer(number_integer_t v) override { return value(v); }
    bool number_unsigned(number_unsigned_t v) override { return value(v); }
    bool number_float(number_float_t v, const string_t&) override { return value(v); }
    bool string(string_t& v) override { return value(v); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        const std::size_t offset = nextToken();
        if (containers_.back()->contains(k)) {
            duplicateKey_ = k;
            errorOffset_ = offset;
            return false;
        }
        key_ = k;
        keyOffset_ = offset;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        errorOffset_ = position > 0 ? position - 1 : 0;
        const std::string what = e.what();
        const std::size_t colon = what.find(": ");
        syntaxError_ = colon == std::string::npos ? what : what.substr(colon + 2);
        return false;
    }

    struct Outcome {
        std::string problem;
        std::size_t offset = 0;
    };
    Outcome outcome() const {
        if (tooDeep_)
            return {"lists and objects nest more than " + std::to_string(kMaxDepth) + " deep",
                    errorOffset_};
        if (tooMany_)
            return {"the file holds more than " + std::to_string(kMaxValues) + " values",
                    errorOffset_};
        if (!duplicateKey_.empty())
            return {"the key \"" + duplicateKey_ + "\" appears twice in this object", errorOffset_};
        return {syntaxError_, errorOffset_};
    }
    JsonDocument::Parsed takeParsed() { return std::move(parsed_); }

  private:
    std::uint32_t nextToken() { return next_ < tokens_.size() ? tokens_[next_++] : 0; }

    /// Places `v` in the tree; returns it and its position node.
    std::pair<Json*, std::size_t> place(Json v) {
        JsonDocument::Parsed::Node node;
        node.value = nextToken();
        node.key = node.value;
        Json* slot = nullptr;
        if (containers_.empty()) {
            root_ = std::move(v);
            slot = &root_;
        } else if (containers_.back()->is_array()) {
            containers_.back()->push_back(std::move(v));
            slot = &containers_.back()->back();
        } else {
            node.key = keyOffset_;
            slot = &(*containers_.back())[key_];
            *slot = std::move(v);
        }
        const std::size_t index = parsed_.nodes.size();
        node.end = static_cast<std::uint32_t>(index + 1);
        parsed_.nodes.push_back(node);
        return {slot, index};
    }
    bool value(Json v) {
        if (tooMany()) return false;
        place(std::move(v));
        return true;
    }
    bool tooMany() {
        if (parsed_.nodes.size() < kMaxValues) return false;
        tooMany_ = true;
        errorOffset_ = next_ < tokens_.size() ? tokens_[next_] : 0;
        return true;
    }
    bool open(Json container) {
        if (tooMany()) return false;
        if (containers_.size() == kMaxDepth) {
            tooDeep_ = true;
            errorOffset_ = next_ < tokens_.size() ? tokens_[next_] : 0;
            return false;
        }
        auto [slot, index] = place(std::move(container));
        containers_.push_back(slot);
        nodeStack_.push_back(index);
        return true;
    }
    bool close() {
        nextToken();
        // The array is complete: the room it kept for growing is given back.
        if (containers_.back()->is_array())
            containers_.back()->get_ref<Json::array_t&>().shrink_to_fit();
        containers_.pop_back();
        parsed_.nodes[nodeStack_.back()].end = static_cast<std::uint32_t>(parsed_.nodes.size());
        nodeStack_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<std::uint32_t> tokens_;
    std::size_t next_ = 0;
    std::vector<Json*> containers_;
    std::vector<std::size_t> nodeStack_;
    JsonDocument::Parsed parsed_;
    std::string key_;
    std::uint32_t keyOffset_ = 0;
    std::string duplicateKey_;
    bool tooDeep_ = false;
    bool tooMany_ = false;
    std::string syntaxError_;
    std::size_t errorOffset_ = 0;
};

}  // namespace

JsonDocument::JsonDocument(std::string fileName, const std::string& text)
    : fileName_(std::move(fileName)), text_(text) {
    // Offsets are kept in 32 bits: 4 GB is far beyond any scene file.
    if (text_.size() > UINT32_MAX) throw SceneError(fileName_, 0, 0, "", "", "the file is too big");
    lineStarts_.push_back(0);
    for (std::size_t i = 0; i < text_.size(); ++i)
        if (text_[i] == '\n') lineStarts_.push_back(static_cast<std::uint32_t>(i + 1));

    Parsed parsed;
    {
        SpotBuilder builder(root_, eventTokenOffsets(text_));
        const bool ok = Json::sax_parse(text_, &builder, nlohmann::detail::input_format_t::json,
                                        /*strict=*/true, /*ignore_comments=*/true);
        if (!ok) {
            const auto outcome = builder.outcome();
            const SourcePos at = positionAt(outcome.offset);
            throw SceneError(fileName_, at.line, at.column, "", "", outcome.problem);
        }
        parsed = builder.takeParsed();
    }  // the token offsets go before the index is made
    if (parsed.nodes.empty()) return;
    spots_.reserve(parsed.nodes.size());
    index(root_, parsed, 0);
    std::sort(spots_.begin(), spots_.end(),
              [](const Spot& a, const Spot& b) { return std::less<>()(a.value, b.value); });
}

std::uint32_t JsonDocument::index(const Json& value, const Parsed& parsed, std::uint32_t node) {
    const Parsed::Node& n = parsed.nodes[node];
    spots_.push_back(Spot{&value, n.value, n.key});
    std::uint32_t child = node + 1;
    if (value.is_object()) {
        while (child < n.end)
            child = index(value.at(keyAt(parsed.nodes[child].key)), parsed, child);
    } else if (value.is_array()) {
        for (std::size_t i = 0; child < n.end; ++i)
            child = index(value[i], parsed, child);
    }
    return n.end;
}

std::string JsonDocument::keyAt(std::uint32_t offset) const {
    // Only text that parsed is indexed, so the key is a whole JSON string here.
    std::size_t end = offset + 1;
    bool escaped = false;
    while (end < text_.size() && text_[end] != '"') {
        escaped |= text_[end] == '\\';
        end += text_[end] == '\\' ? 2 : 1;
    }
    // Without an escape a key is the text between its quotes.
    if (!escaped) return text_.substr(offset + 1, end - offset - 1);
    return Json::parse(text_.substr(offset, end + 1 - offset)).get<std::string>();
}

const JsonDocument::Spot* JsonDocument::spotOf(const Json& value) const {
    const auto it =
        std::lower_bound(spots_.begin(), spots_.end(), &value,
                         [](const Spot& s, const Json* v) { return std::less<>()(s.value, v); });
    return it != spots_.end() && it->value == &value ? &*it : nullptr;
}

SourcePos JsonDocument::positionAt(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    const std::size_t lineStart = *(after - 1);
    int column = 1;
    // A byte-order mark is no character an editor shows.
    const std::size_t from = lineStart == 0 && text_.starts_with("\xEF\xBB\xBF") ? 3 : lineStart;
    for (std::size_t i = std::min(from, offset); i < offset; ++i)
        if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++column;
    return {static_cast<int>(after - lineStarts_.begin()), column};
}

SourcePos JsonDocument::positionOf(const Json& value) const {
    const Spot* spot = spotOf(value);
    return spot ? positionAt(spot->valueOffset) : SourcePos{1, 1};
}

SourcePos JsonDocument::keyPositionOf(const Json& memberValue) const {
    const Spot* spot = spotOf(memberValue);
    return spot ? positionAt(spot->keyOffset) : SourcePos{1, 1};
}

void JsonDocument::fail(const Json& value, const std::string& objectPath, const std::string& field,
                        const std::string& problem) const {
    const SourcePos at = positionOf(value);
    throw SceneError(fileName_, at.line, at.column, objectPath, field, problem);
}

void JsonDocument::failAtKey(const Json& memberValue, const std::string& objectPath,
                             const std::string& field, const std::string& problem) const {
    const SourcePos at = keyPositionOf(memberValue);
    throw SceneError(fileName_, at.line, at.column, objectPath, field, problem);
}

}  // namespace engine
