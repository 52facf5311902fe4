/*
 * Writes and reads replays as lines of text: a magic line with the format number, a JSON header,
 * then "f" lines for frames with input or changes, "i" lines for runs of idle frames and a closing
 * "e" line. The writing functions only build strings and leave the final newline to the caller. A
 * frame line holds just what differs from the frame before, so readReplay passes the lines in
 * order through one FrameReader that carries the values forward. Bad input ends in a ReplayError
 * that names the file.
 */
#include "app/core/ReplayFile.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

namespace app {

namespace {

using nlohmann::json;

constexpr const char* kMagic = "shipguard-replay";

// Every key the engine knows: one left out would vanish from recordings without a word.
constexpr std::array<std::pair<engine::Key, const char*>, 11> kKeyNames{{
    {engine::Key::Space, "Space"},
    {engine::Key::Escape, "Escape"},
    {engine::Key::Enter, "Enter"},
    {engine::Key::Left, "Left"},
    {engine::Key::Right, "Right"},
    {engine::Key::Up, "Up"},
    {engine::Key::Down, "Down"},
    {engine::Key::F1, "F1"},
    {engine::Key::F2, "F2"},
    {engine::Key::F3, "F3"},
    {engine::Key::Pause, "Pause"},
}};

// The browser's C++ library has no floating-point to_chars/from_chars: there, nine significant
// digits read back as the very same float too, and either program reads the other's text.
#if __cpp_lib_to_chars >= 201611L

/// The shortest text that reads back as the very same float.
std::string exact(float value) {
    // A float needs at most nine significant digits, a sign, a point and a four-character
    // exponent, 15 in all, so the buffer is large enough.
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

/// Reads all of `text` as a float; false when it is not exactly one number.
bool readFloat(const std::string& text, float& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

#else

// 0.1f becomes "0.100000001" here, longer than the shortest form but read back as the same float.
std::string exact(float value) {
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

bool readFloat(const std::string& text, float& value) {
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    // strtof stops at the first character it cannot use, so "1x" is refused because `end` falls
    // short of the text's end.
    return !text.empty() && end == text.c_str() + text.size();
}

#endif

// Each number is wrapped with its kind, as {"int": 2} or {"float": 2.0}, so that storedFrom
// restores the kind without guessing from the digits.
json storedJson(const std::map<std::string, engine::StoredValue>& values) {
    json out = json::object();
    for (const auto& [key, v] : values)
        out[key] = v.isFloat ? json{{"float", v.f}} : json{{"int", v.i}};
    return out;
}

// An entry with neither key makes at() throw, which readReplay turns into a broken-header error.
std::map<std::string, engine::StoredValue> storedFrom(const json& in) {
    std::map<std::string, engine::StoredValue> out;
    for (const auto& [key, v] : in.items()) {
        if (v.contains("float"))
            out[key] = {true, 0, v.at("float").get<float>()};
        else
            out[key] = {false, v.at("int").get<int>(), 0};
    }
    return out;
}

/// Reads the lines after the header, one at a time, keeping what carries over.
class FrameReader {
  public:
    // The header must have been read already: its screen size holds until the first "s" field. The
    // other values start from FrameInput's defaults, so the writer's first `before` has to start
    // from the same state.
    FrameReader(Replay& replay, std::string path) : replay_(replay), path_(std::move(path)) {
        current_.screen = replay.header.screen;
    }

    void read(const std::string& line, int number) {
        number_ = number;
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        // Tested before the kind, so a second end line is refused as well.
        if (replay_.end) fail("a line after the end");
        if (kind == "i") return idle(in);
        if (kind == "f") return frame(in);
        if (kind == "e") return finish(in);
        fail("a line of an unknown kind \"" + kind + "\"");
    }

  private:
    void idle(std::istringstream& in) {
        long long n = 0;
        // "i 120" stands for 120 frames; zero or a negative count is an error.
        if (!(in >> n) || n <= 0) fail("an idle line without its count");
        // Frame length, screen and pointer last until changed, while presses, releases and keys
        // belong to a single frame and are cleared.
        FrameInput f = current_;
        f.pressed = f.released = false;
        f.keys.clear();
        replay_.frames.insert(replay_.frames.end(), static_cast<std::size_t>(n), f);
    }

    void frame(std::istringstream& in) {
        FrameInput f = current_;
        f.pressed = f.released = false;
        f.keys.clear();
        std::string token;
        while (in >> token) {
            if (token == "t") {
                f.dt = number(in);
            } else if (token == "s") {
                // Values in braces are evaluated from left to right, so x is read before y. As
                // arguments of an ordinary function call they would have no fixed order.
                f.screen = {number(in), number(in)};
            } else if (token == "p") {
                f.pointer = {number(in), number(in)};
            } else if (token == "d") {
                f.pressed = true;
            } else if (token == "u") {
                f.released = true;
            } else if (token == "k") {
                f.keys.push_back(key(in));
            } else {
                fail("an unknown frame field \"" + token + "\"");
            }
        }
        // The copy includes this frame's presses and keys, which is why both frame() and idle()
        // clear them before use.
        current_ = f;
        replay_.frames.push_back(f);
    }

    void finish(std::istringstream& in) {
        ReplayEnd end;
        if (!(in >> end.frames >> end.stateHash)) fail("an end line without frames and hash");
        replay_.end = end;
    }

    // At the end of the line `text` stays empty, and readFloat refuses that, so a field without
    // its number is an error too.
    float number(std::istringstream& in) {
        std::string text;
        in >> text;
        float value = 0;
        if (!readFloat(text, value)) fail("a number expected, not \"" + text + "\"");
        return value;
    }

    engine::Key key(std::istringstream& in) {
        std::string name;
        in >> name;
        for (const auto& [k, n] : kKeyNames)
            if (name == n) return k;
        fail("an unknown key \"" + name + "\"");
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw ReplayError(path_ + ":" + std::to_string(number_) + ": " + what);
    }

    Replay& replay_;
    std::string path_;
    FrameInput current_;
    int number_ = 0;
};

}  // namespace

// Mixes in each byte with an exclusive or and a multiplication that wraps at 64 bits, so the order
// of the bytes counts. Going through unsigned char keeps bytes above 127 from being sign-extended.
// The result has 16 hex digits, with leading zeros kept.
std::string hashText(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// Returns two lines. dump() without an indent escapes newlines inside strings, so the JSON stays
// on one line, as readReplay expects.
std::string headerLine(const ReplayHeader& h) {
    json j;
    j["format"] = h.format;
    j["program"] = h.program;
    j["scene"] = h.scene;
    j["sceneFiles"] = h.sceneFiles;
    j["settings"] = h.settingsHash;
    j["seed"] = h.seed;
    j["progress"] = storedJson(h.progress);
    j["preferences"] = storedJson(h.preferences);
    j["config"] = h.config;
    j["screen"] = {h.screen.x, h.screen.y};
    return std::string(kMagic) + " " + std::to_string(h.format) + "\n" + j.dump();
}

// Gives an empty string when nothing changed and nothing was pressed, which marks the frame as
// idle. If only the pointer moved, to (10, 20), with a press, the line is "f p 10 20 d".
std::string frameLine(const FrameInput& f, const FrameInput& before) {
    std::string line;
    if (f.dt != before.dt) line += " t " + exact(f.dt);
    if (f.screen != before.screen) line += " s " + exact(f.screen.x) + " " + exact(f.screen.y);
    if (f.pointer != before.pointer) line += " p " + exact(f.pointer.x) + " " + exact(f.pointer.y);
    if (f.pressed) line += " d";
    if (f.released) line += " u";
    for (engine::Key k : f.keys)
        for (const auto& [key, name] : kKeyNames)
            if (k == key) line += std::string(" k ") + name;
    return line.empty() ? line : "f" + line;
}

// `frames` must be at least 1, since the reader refuses less.
std::string idleLine(long long frames) {
    return "i " + std::to_string(frames);
}

// The hash must contain no spaces, because the reader takes it as one word.
std::string endLine(const ReplayEnd& end) {
    return "e " + std::to_string(end.frames) + " " + end.stateHash;
}

// A file without an end line is still accepted: `end` is then left unset and the frames read so
// far are kept.
Replay readReplay(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReplayError(path + ": cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> lines;
    std::size_t from = 0;
    // Whole lines only: a last line without its newline was cut off while it was written.
    for (std::size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
        lines.push_back(text.substr(from, nl - from));

    const std::string magic = std::string(kMagic) + " ";
    if (lines.empty() || !lines[0].starts_with(magic))
        throw ReplayError(path + ": not a replay file");
    Replay replay;
    // The format is compared before the JSON is touched, so a replay of another format gets this
    // message and not one about a missing key.
    if (lines[0] != magic + std::to_string(ReplayHeader::kFormat))
        throw ReplayError(path + ": a replay of format " + lines[0].substr(magic.size()) +
                          "; this program reads format " + std::to_string(ReplayHeader::kFormat));
    if (lines.size() < 2) throw ReplayError(path + ": the header is missing");
    // Covers broken JSON, missing keys and values of the wrong type, all of which the library
    // throws as json::exception.
    try {
        const json j = json::parse(lines[1]);
        ReplayHeader& h = replay.header;
        h.format = j.at("format").get<int>();
        h.program = j.at("program").get<std::string>();
        h.scene = j.at("scene").get<std::string>();
        h.sceneFiles = j.at("sceneFiles").get<std::map<std::string, std::string>>();
        h.settingsHash = j.at("settings").get<std::string>();
        h.seed = j.at("seed").get<std::uint64_t>();
        h.progress = storedFrom(j.at("progress"));
        h.preferences = storedFrom(j.at("preferences"));
        h.config = j.at("config").get<std::map<std::string, std::string>>();
        h.screen = {j.at("screen").at(0).get<float>(), j.at("screen").at(1).get<float>()};
    } catch (const json::exception& e) {
        throw ReplayError(path + ":2: a broken header: " + e.what());
    }
    FrameReader reader(replay, path);
    // Index 2 is the file's third line, hence i + 1 for the number in error messages.
    for (std::size_t i = 2; i < lines.size(); ++i)
        reader.read(lines[i], static_cast<int>(i + 1));
    return replay;
}

}  // namespace app
