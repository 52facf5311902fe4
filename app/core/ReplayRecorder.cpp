/*
 * Turns a live run into replay lines and feeds such lines' input back into a world. Before each
 * frame the input is compared with the last one written; unchanged frames are only counted, and
 * the count goes out ahead of the next full line. Finishing adds the frame total and a state hash,
 * then closes the file, after which further frames are ignored.
 */
#include "app/core/ReplayRecorder.h"

#include <nlohmann/json.hpp>

#include "engine/Scene.h"
#include "engine/scene/Dump.h"

namespace app {

namespace {

// Only the keys listed here are polled, so any other key is missing from the recording.
constexpr engine::Key kKeys[] = {engine::Key::Space, engine::Key::Escape, engine::Key::Enter,
                                 engine::Key::Left,  engine::Key::Right,  engine::Key::Up,
                                 engine::Key::Down,  engine::Key::F1,     engine::Key::F2,
                                 engine::Key::F3};

FrameInput inputOf(const engine::World& world, float dt) {
    const engine::Input& in = world.input();
    FrameInput f;
    f.dt = dt;
    f.screen = world.screenSize();
    f.pointer = in.pointerPosition();
    f.pressed = in.pointerPressedThisFrame();
    f.released = in.pointerReleasedThisFrame();
    for (engine::Key k : kKeys)
        if (in.keyDown(k)) f.keys.push_back(k);
    return f;
}

}  // namespace

// The JSON objects sort their keys, so the order of the settings entries does not affect the hash.
// Whole floats dump as "1.0" and integers as "1", so a changed type changes it. Without a scene,
// "null" is hashed in its place.
std::string stateHash(engine::World& world) {
    nlohmann::json store = nlohmann::json::object();
    for (const auto& [key, v] : world.settings().entries())
        store[key] = v.isFloat ? nlohmann::json(v.f) : nlohmann::json(v.i);
    const nlohmann::json scene =
        world.hasScene() ? engine::dumpScene(world.scene()) : nlohmann::json();
    return hashText(scene.dump() + "\n" + store.dump());
}

void feedRecordedFrame(engine::World& world, const FrameInput& frame) {
    world.setScreenSize(frame.screen);
    engine::Input& in = world.input();
    in.setPointer(frame.pointer);
    if (frame.pressed) in.pointerPress();
    if (frame.released) in.pointerRelease();
    for (engine::Key k : frame.keys)
        in.pressKey(k);
}

ReplayRecorder::ReplayRecorder(std::string path, const ReplayHeader& header)
    : path_(std::move(path)), file_(std::fopen(path_.c_str(), "wb")) {
    if (!file_) throw ReplayError(path_ + ": the replay cannot be written");
    // The first frame is compared with this, so it starts from the screen the header already
    // states.
    last_.screen = header.screen;
    write(headerLine(header));
}

// Closing without finish() leaves no end line, so the replay reads as cut off.
ReplayRecorder::~ReplayRecorder() {
    if (!file_) return;
    writeIdle();
    std::fclose(file_);
}

// With 130 idle frames and then a key press, two lines of 60 are written as they fill, then one of
// 10, then the key's line. The idle line must go first to keep the frames in order.
void ReplayRecorder::beforeFrame(const engine::World& world, float dt) {
    if (!file_) return;
    const FrameInput f = inputOf(world, dt);
    const std::string line = frameLine(f, last_);
    ++frames_;
    if (line.empty()) {
        if (++idle_ >= kIdleLine) writeIdle();
        return;
    }
    writeIdle();
    write(line);
    last_ = f;
}

void ReplayRecorder::finish(engine::World& world) {
    if (!file_) return;
    writeIdle();
    write(endLine({frames_, stateHash(world)}));
    std::fclose(file_);
    file_ = nullptr;
}

// After finish() the count stays 0, so a late writePending() returns before it reaches the closed
// file.
void ReplayRecorder::writeIdle() {
    if (idle_ == 0) return;
    write(idleLine(idle_));
    idle_ = 0;
}

void ReplayRecorder::write(const std::string& line) {
    // One whole line per write, flushed at once: a killed program leaves whole lines behind.
    const std::string whole = line + "\n";
    if (std::fwrite(whole.data(), 1, whole.size(), file_) != whole.size() ||
        std::fflush(file_) != 0)
        failed_ = true;
}

}  // namespace app
