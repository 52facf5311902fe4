// The game's page as the browser test drives it: waits on the game's own state (the page's
// probe), taps where a finger would, takes screenshots, and reaches into the page's IndexedDB
// folder the way a damaged disk would.
import { join } from "node:path";

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

/// A page of the game, with its console watched for errors.
export class GamePage {
  /// `folder` receives the screenshots.
  constructor(page, folder) {
    this.page = page;
    this.folder = folder;
    this.errors = [];
    page.on("console", (message) => {
      if (message.type() === "error") this.errors.push(message.text());
    });
    page.on("pageerror", (error) => this.errors.push(error.message));
  }

  async open(url) {
    await this.page.goto(url, { waitUntil: "load" });
    return this.waitForFirstFrame();
  }

  async reload() {
    await this.page.reload({ waitUntil: "load" });
    return this.waitForFirstFrame();
  }

  /// Milliseconds from navigation to the first drawn frame, or null when the page failed.
  async waitForFirstFrame() {
    await this.page.waitForFunction(
      () => window.shipguardFirstFrameAt || !document.getElementById("message").hidden,
      { timeout: 60000 });
    return this.page.evaluate(() => window.shipguardFirstFrameAt || null);
  }

  async probe() {
    return JSON.parse(await this.page.evaluate(() => Module.ccall("shipguard_probe", "string", [], [])));
  }

  /// Waits until `test(probe)` holds; returns that probe, or null after `seconds`.
  async waitFor(test, seconds) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      const state = await this.probe();
      if (test(state)) return state;
      await sleep(100);
    }
    return null;
  }

  /// Taps the button whose path matches `pattern`, where a finger would; false when none. A
  /// button just shown ignores taps for a moment (as a person cannot tap that fast): a screen
  /// that has just come up waits for `settle` first.
  async tap(state, pattern, settle = false) {
    if (settle) await sleep(600);
    const button = state.buttons.find((b) => pattern.test(b.path));
    if (!button) return false;
    const box = await this.page.evaluate(() => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
    await this.page.touchscreen.tap(box.x + button.x * box.width, box.y + button.y * box.height);
    await sleep(150);
    return true;
  }

  async screenshot(name) {
    await this.page.screenshot({ path: join(this.folder, name) });
  }
}

export const cardButton = /\/Card\d+$/;
export const onMenu = (s) => s.buttons && s.buttons.some((b) => b.path.endsWith("/Play"));
export const cardsOffered = (s) => s.buttons && s.buttons.some((b) => cardButton.test(b.path));

/// Writes broken bytes over the save in IndexedDB from a page of the same origin that does not
/// run the game (the game's own copy out would overwrite them).
export async function breakTheSave(page, origin) {
  await page.goto(`${origin}/icon.svg`);
  return page.evaluate(() => new Promise((done) => {
    const open = indexedDB.open("/save");
    open.onerror = () => done(false);
    open.onsuccess = () => {
      const db = open.result;
      const store = db.transaction("FILE_DATA", "readwrite").objectStore("FILE_DATA");
      const request = store.get("/save/progress.db");
      request.onsuccess = () => {
        const entry = request.result;
        if (!entry) return done(false);
        const junk = new Uint8Array(entry.contents.length || 4096);
        for (let i = 0; i < junk.length; i++) junk[i] = (i * 37 + 11) & 0xff;
        entry.contents = junk;
        entry.timestamp = new Date();
        store.put(entry, "/save/progress.db").onsuccess = () => done(true);
      };
    };
  }));
}

export async function savedNames(page) {
  return page.evaluate(() => new Promise((done) => {
    const open = indexedDB.open("/save");
    open.onsuccess = () => {
      const keys = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").getAllKeys();
      keys.onsuccess = () => done(keys.result.map(String));
    };
    open.onerror = () => done([]);
  }));
}
