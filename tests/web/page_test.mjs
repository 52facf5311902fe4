// The browser test of the page: headless Chromium through puppeteer-core as a phone (360 x 740
// CSS pixels, pixel ratio 3, touch), the built page served on 127.0.0.1. By taps only it
// reaches the menu, plays a battle for 20 s of game time, reloads and finds the progress
// kept, plays offline from the service worker's cache, and loads a broken save from
// IndexedDB. It saves screenshots of the menu, the card pick and the battle, and measures the
// download, the time to the first menu frame and the engine frame against the native build.
//
//   node tests/web/page_test.mjs --site build/web --frames build/web-build/frames
//        [--native build/release/bench/bench_frame_sample] [--out DIR] [--benchmarks FILE]
//
// --out receives web-menu.png, web-cards.png and web-battle.png (default build/web-test);
// --benchmarks is the Markdown file whose "## Browser" section is written (default
// DIR/benchmarks.md). Exits 0 when every check passed, 1 otherwise.
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import { createRequire } from "node:module";
import { serve } from "./serve.mjs";

const options = parseArguments(process.argv.slice(2));
for (const needed of [join(options.site, "shipguard.wasm"), join(options.modules, "node_modules")]) {
  if (!existsSync(needed)) {
    console.log(`page_test: skipped, ${needed} is missing (scripts/web --build makes it)`);
    process.exit(77);
  }
}
const require = createRequire(join(options.modules, "package.json"));
const puppeteer = require("puppeteer-core");

const phone = {
  viewport: { width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
             "Chrome/156.0.0.0 Mobile Safari/537.36",
};
const failures = [];
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function parseArguments(args) {
  const root = resolve(new URL("../..", import.meta.url).pathname);
  const found = {
    site: join(root, "build/web"),
    frames: join(root, "build/web-build/frames"),
    native: "",
    out: join(root, "build/web-test"),
    benchmarks: "",
    modules: join(root, "build/web-node"),
    chromium: "/usr/bin/chromium",
  };
  for (let i = 0; i < args.length; i += 2) {
    const key = args[i].replace(/^--/, "");
    if (!(key in found) || i + 1 >= args.length) {
      console.error(`page_test: unknown or incomplete option ${args[i]}`);
      process.exit(2);
    }
    found[key] = resolve(args[i + 1]);
  }
  if (!found.benchmarks) found.benchmarks = join(found.out, "benchmarks.md");
  return found;
}

function check(condition, what) {
  console.log(`${condition ? "ok  " : "FAIL"} ${what}`);
  if (!condition) failures.push(what);
  return condition;
}

/// A page of the game, with its console watched for errors.
class GamePage {
  constructor(page) {
    this.page = page;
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
    await this.page.screenshot({ path: join(options.out, name) });
  }
}

const cardButton = /\/Card\d+$/;
const onMenu = (s) => s.buttons && s.buttons.some((b) => b.path.endsWith("/Play"));
const cardsOffered = (s) => s.buttons && s.buttons.some((b) => cardButton.test(b.path));

/// From the menu: Play, a card, fast-forward, then `seconds` of game time with every card
/// offered picked. Returns what was seen.
async function playBattle(game, seconds, screenshots) {
  let state = await game.waitFor(onMenu, 20);
  if (!check(state !== null, "the menu shows its Play button")) return null;
  await game.tap(state, /\/Play$/, true);
  state = await game.waitFor(cardsOffered, 20);
  if (!check(state !== null, "Play leads to the first card pick")) {
    console.log(JSON.stringify(await game.probe()));
    return null;
  }
  if (screenshots) await game.screenshot("web-cards.png");
  await game.tap(state, cardButton, true);
  state = await game.waitFor((s) => !cardsOffered(s) && s.timeScale > 0, 10);
  if (!check(state !== null, "a tapped card closes the pick and the battle runs")) return null;
  // Fast-forward to the top speed: the button steps through the speeds (and the speed last
  // chosen is a preference kept between visits).
  for (let i = 0; i < 3 && !state.labels.includes("3x"); i++) {
    await game.tap(state, /\/Speed$/);
    state = await game.probe();
  }
  check(state.labels.includes("3x"), "the speed button reaches 3x");

  const start = state.gameTime;
  let seen = { enemies: 0, tanks: 0, shot: false };
  const end = Date.now() + 120000;
  while (state.gameTime - start < seconds && Date.now() < end) {
    if (cardsOffered(state)) await game.tap(state, cardButton);
    seen.enemies = Math.max(seen.enemies, state.enemies);
    seen.tanks = Math.max(seen.tanks, state.tanks);
    if (screenshots && !seen.shot && state.gameTime - start > seconds / 2 && state.enemies > 0 &&
        state.tanks > 0) {
      await game.screenshot("web-battle.png");
      seen.shot = true;
    }
    await sleep(200);
    state = await game.probe();
  }
  seen.gameSeconds = state.gameTime - start;
  seen.state = state;
  return seen;
}

async function sizes(site) {
  const files = ["shipguard.wasm", "shipguard.data", "shipguard.js", "index.html", "loader.js",
                 "shipguard.css", "sw.js", "manifest.webmanifest", "icon.svg", "icon-192.png",
                 "icon-512.png"];
  const rows = files.map((name) => {
    const bytes = readFileSync(join(site, name));
    return { name, raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
  });
  return rows;
}

/// The stress battle's frame in the browser (frames.html) and natively, same program.
async function frameTimes(browser, framesServer) {
  const page = await browser.newPage();
  const line = new Promise((done) => {
    page.on("console", (message) => {
      if (message.text().startsWith("{\"enemies\"")) done(JSON.parse(message.text()));
    });
  });
  await page.goto(`http://127.0.0.1:${framesServer.address().port}/frames.html`);
  let timer;
  const browserFigure = await Promise.race(
    [line, new Promise((done) => (timer = setTimeout(() => done(null), 180000)))]);
  clearTimeout(timer);
  await page.close();
  let nativeFigure = null;
  if (options.native && existsSync(options.native))
    nativeFigure = JSON.parse(execFileSync(options.native, { encoding: "utf8" }));
  return { browser: browserFigure, native: nativeFigure };
}

/// Writes broken bytes over the save in IndexedDB from a page of the same origin that does not
/// run the game (the game's own copy out would overwrite them).
async function breakTheSave(page, origin) {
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

async function savedNames(page) {
  return page.evaluate(() => new Promise((done) => {
    const open = indexedDB.open("/save");
    open.onsuccess = () => {
      const keys = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").getAllKeys();
      keys.onsuccess = () => done(keys.result.map(String));
    };
    open.onerror = () => done([]);
  }));
}

function browserSection(measured) {
  const mb = (n) => (n / 1048576).toFixed(2) + " MiB";
  const total = measured.sizes.reduce((t, r) => ({ raw: t.raw + r.raw, gzip: t.gzip + r.gzip }),
                                      { raw: 0, gzip: 0 });
  const row = (r) => `| ${r.name} | ${mb(r.raw)} | ${mb(r.gzip)} |`;
  const main = measured.sizes.filter((r) => /^shipguard\./.test(r.name));
  const rest = measured.sizes.filter((r) => !/^shipguard\./.test(r.name));
  const restRow = { name: "page, worker, manifest, icons", raw: rest.reduce((t, r) => t + r.raw, 0),
                    gzip: rest.reduce((t, r) => t + r.gzip, 0) };
  const f = measured.frames;
  const ms = (x) => (x === undefined || x === null ? "?" : x.toFixed(3) + " ms");
  const ratio = (a, b) => (a && b ? (a / b).toFixed(2) + "x" : "?");
  const lines = [
    "## Browser",
    "",
    `Written by the page test (\`tests/web/page_test.mjs\`, \`scripts/web --docs\`) on ${measured.date}: ` +
    "Debian's emscripten 3.1.6 (`-O3`, C++ exceptions caught in JavaScript), headless Chromium " +
    `${measured.chromium} with a software WebGL (SwiftShader), emulating a phone of 360 x 740 CSS ` +
    "pixels at pixel ratio 3. Goals: at most 6 MB to download (gzip), the first menu frame " +
    "within 2 s, the engine frame at most 2.5x the native one.",
    "",
    "| file | raw | gzip |",
    "|---|---:|---:|",
    ...main.map(row),
    row(restRow),
    `| **total** | **${mb(total.raw)}** | **${mb(total.gzip)}** |`,
    "",
    "From navigation to the menu's first drawn frame (everything fetched from the local " +
    "server, then compiled and started; the second figure is a reload served by the " +
    `service worker): **${measured.firstFrame.toFixed(0)} ms**, reload ` +
    `${measured.reloadFrame.toFixed(0)} ms.`,
    "",
    "The engine frame of the stress battle (`bench/frame_sample.cpp`, the scene of `Frame/N` " +
    `with ${f.browser ? f.browser.enemies : "?"} enemies, ${f.browser ? f.browser.frames : "?"} ` +
    "single frames after a 3 s warm-up), the same program in the browser and built natively " +
    "(Release, `-O3`) on the same machine in the same run:",
    "",
    "| build | p50 | p95 | mean |",
    "|---|---:|---:|---:|",
    `| browser (wasm) | ${ms(f.browser && f.browser.p50_ms)} | ${ms(f.browser && f.browser.p95_ms)} | ${ms(f.browser && f.browser.mean_ms)} |`,
    `| native | ${ms(f.native && f.native.p50_ms)} | ${ms(f.native && f.native.p95_ms)} | ${ms(f.native && f.native.mean_ms)} |`,
    `| browser / native | ${ratio(f.browser && f.browser.p50_ms, f.native && f.native.p50_ms)} | ` +
    `${ratio(f.browser && f.browser.p95_ms, f.native && f.native.p95_ms)} | ` +
    `${ratio(f.browser && f.browser.mean_ms, f.native && f.native.mean_ms)} |`,
    "",
  ];
  return lines.join("\n");
}

function writeSection(file, section) {
  let text = existsSync(file) ? readFileSync(file, "utf8") : "# Benchmarks\n";
  const start = text.indexOf("\n## Browser");
  if (start >= 0) {
    const end = text.indexOf("\n## ", start + 1);
    text = text.slice(0, start) + (end >= 0 ? text.slice(end) : "\n");
  }
  writeFileSync(file, text.replace(/\n*$/, "\n\n") + section);
}

async function main() {
  mkdirSync(options.out, { recursive: true });
  const profile = mkdtempSync(join(tmpdir(), "shipguard-page-test-"));
  let site = await serve(options.site);
  const port = site.address().port;
  const origin = `http://127.0.0.1:${port}`;
  const framesServer = await serve(options.frames);
  const browser = await puppeteer.launch({
    executablePath: options.chromium,
    headless: true,
    userDataDir: profile,
    // Root in a container has no sandbox; WebGL comes from the software rasteriser.
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--disable-background-timer-throttling", "--disable-renderer-backgrounding"],
  });
  const measured = { date: new Date().toISOString().slice(0, 16).replace("T", " ") + " UTC",
                     chromium: (await browser.version()).replace(/^[^/]*\//, "") };
  try {
    const page = await browser.newPage();
    await page.emulate(phone);
    const game = new GamePage(page);

    // First visit: the menu, a battle, the screenshots.
    measured.firstFrame = await game.open(`${origin}/`);
    check(measured.firstFrame !== null, "the page draws the menu");
    if (measured.firstFrame === null) return;
    await sleep(500);
    await game.screenshot("web-menu.png");
    const seen = await playBattle(game, 20, true);
    if (seen) {
      check(seen.gameSeconds >= 20, `the battle ran ${seen.gameSeconds.toFixed(1)} s of game time`);
      check(seen.enemies > 0, `enemies on the field (up to ${seen.enemies})`);
      check(seen.tanks > 0, `a deployed tank (up to ${seen.tanks})`);
    }
    check(game.errors.length === 0, "no error on the console" +
          (game.errors.length ? ": " + game.errors.join(" | ") : ""));

    // Hidden (another app, the home screen): the battle pauses, as on a phone.
    await page.evaluate(() => {
      Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
      delete document.visibilityState;
    });
    const paused = await game.waitFor((s) => s.timeScale === 0 &&
                                             s.buttons.some((b) => /Resume/i.test(b.path)), 5);
    check(paused !== null, "a hidden page comes back to the pause screen");

    // The progress survives a reload in the middle of the battle.
    const before = await game.probe();
    measured.reloadFrame = await game.reload();
    const after = await game.waitFor(onMenu, 20);
    check(after !== null && after.coins === before.coins && after.battle === before.battle,
          `coins and battle kept over a reload (${before.coins} coins, ${before.battle}; ` +
          `after: ${after ? after.coins : "?"} coins, ${after ? after.battle : "?"})`);
    check(before.coins > 0, "the battle earned coins to keep");

    // Offline: the server is gone; the service worker serves the page and the game plays.
    check(await page.evaluate(() => navigator.serviceWorker.ready.then(() => true)),
          "the service worker is active");
    site.closeAllConnections();
    await new Promise((done) => site.close(done));
    const offlineFrame = await game.reload();
    check(offlineFrame !== null, "offline, the page loads from the service worker's cache");
    if (offlineFrame !== null) {
      const offline = await playBattle(game, 5, false);
      check(offline !== null && offline.gameSeconds >= 5 && offline.enemies > 0,
            "offline, a battle plays");
    }

    // A broken save in IndexedDB: moved aside, the player told once, play goes on.
    site = await serve(options.site, port);
    check(await breakTheSave(page, origin), "broken bytes written over the save in IndexedDB");
    game.errors.length = 0;
    check((await game.open(`${origin}/`)) !== null, "the page starts on a broken save");
    const broken = await game.waitFor((s) => s.labels && s.labels.length > 0, 10);
    const notice = broken && broken.labels.find((l) => /save|progress/i.test(l) && l.length > 20);
    check(Boolean(notice), `the player is told about the broken save (${notice || "nothing"})`);
    check(await game.tap(broken, /\/Notice\/Panel\/Ok$/, true), "the notice has its OK button");
    const fresh = await game.waitFor(onMenu, 10);
    check(fresh !== null && fresh.coins === 0, "play goes on from a fresh save");
    await sleep(1500);
    const names = await savedNames(page);
    check(names.some((n) => /progress\.db\.corrupt-/.test(n)),
          "the broken file is kept aside in IndexedDB");
    await game.open(`${origin}/`);
    const again = await game.waitFor((s) => s.labels && s.labels.length > 0, 10);
    check(again && !again.labels.includes(notice), "the player is told only once");
    check(game.errors.length === 0, "no error on the console with a broken save" +
          (game.errors.length ? ": " + game.errors.join(" | ") : ""));

    // A browser without WebAssembly or WebGL is told so instead of a blank page.
    for (const feature of ["WebAssembly", "WebGLRenderingContext"]) {
      const bare = await browser.newPage();
      await bare.evaluateOnNewDocument((name) => { delete window[name]; }, feature);
      await bare.goto(`${origin}/`, { waitUntil: "load" });
      const said = await bare.evaluate(() => {
        const message = document.getElementById("message");
        return message.hidden ? "" : message.textContent;
      });
      check(said.includes(feature.replace("RenderingContext", "")),
            `without ${feature} the page says so (${said.split("\n")[0]})`);
      await bare.close();
    }

    // Sizes and the engine frame against the native build.
    measured.sizes = await sizes(options.site);
    measured.frames = await frameTimes(browser, framesServer);
    const total = measured.sizes.reduce((t, r) => t + r.gzip, 0);
    console.log(`download ${(total / 1048576).toFixed(2)} MiB gzip, first frame ` +
                `${measured.firstFrame.toFixed(0)} ms, engine frame ` +
                JSON.stringify(measured.frames));
    check(measured.frames.browser !== null, "the stress battle ran in the browser");
    writeSection(options.benchmarks, browserSection(measured));
  } finally {
    await browser.close();
    site.close();
    framesServer.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

try {
  await main();
} catch (error) {
  failures.push(String(error.stack || error));
  console.error(error);
}
if (failures.length) {
  console.error(`page_test: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log("page_test: all checks passed");
