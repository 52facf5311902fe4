// The browser test of the page: headless Chromium through puppeteer-core as a phone (360 x 740
// CSS pixels, pixel ratio 3, touch), the built page served on 127.0.0.1. By taps only it
// reaches the menu, plays a battle for 20 s of game time, reloads and finds the progress
// kept, plays offline from the service worker's cache, and loads a broken save from
// IndexedDB. It saves screenshots of the menu, the card pick and the battle, and measures the
// download, the time to the first menu frame and the engine frame against the native build.
//
//   node tests/web/page_test.mjs --site build/web --frames build/web-build/frames
//        [--native build/bench/bench/bench_frame_sample] [--replayer build/bench/app/shipguard]
//        [--out DIR] [--benchmarks FILE]
//
// --out receives web-menu.png, web-cards.png and web-battle.png (default build/web-test);
// --benchmarks is the Markdown file whose "## Browser" section is written (default
// DIR/benchmarks.md); --replayer is the native program that plays the replay downloaded from
// the page (without it that check is left out). Exits 0 when every check passed, 1 otherwise.
import { execFileSync } from "node:child_process";
import { cpSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { cpus, loadavg, tmpdir } from "node:os";
import { join, resolve } from "node:path";

import { browserSection, frameTimes, sizes, writeSection } from "./figures.mjs";
import { GamePage, breakTheSave, cardButton, cardsOffered, onMenu, savedNames, sleep } from "./GamePage.mjs";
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

function chromiumOnPath() {
  for (const dir of (process.env.PATH || "").split(":")) {
    const candidate = join(dir || ".", "chromium");
    if (existsSync(candidate)) return candidate;
  }
  return "/usr/bin/chromium";
}

function parseArguments(args) {
  const root = resolve(new URL("../..", import.meta.url).pathname);
  const found = {
    site: join(root, "build/web"),
    frames: join(root, "build/web-build/frames"),
    native: "",
    replayer: "",
    out: join(root, "build/web-test"),
    benchmarks: "",
    modules: join(root, "build/web-node"),
    assets: join(root, "assets"),
    // A browser installed elsewhere is named by --chromium or SHIPGUARD_CHROMIUM, else the
    // first chromium on PATH.
    chromium: process.env.SHIPGUARD_CHROMIUM || chromiumOnPath(),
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
  const speedAtStart = state.labels.includes("3x") ? 3 : 1;
  for (let i = 0; i < 3 && !state.labels.includes("3x"); i++) {
    await game.tap(state, /\/Speed$/);
    state = await game.probe();
  }
  check(state.labels.includes("3x"), "the speed button reaches 3x");

  const start = state.gameTime;
  const seen = { enemies: 0, tanks: 0, shot: false };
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
  seen.speedAtStart = speedAtStart;
  seen.state = state;
  return seen;
}

/// The page's server, stopped and started again on the same port (the same origin: the same
/// service worker and IndexedDB) to go offline or to serve another build.
class Site {
  async start(folder, port = 0) {
    this.server = await serve(folder, port);
    this.port = this.server.address().port;
    this.origin = `http://127.0.0.1:${this.port}`;
  }

  async stop() {
    if (!this.server) return;
    this.server.closeAllConnections();
    await new Promise((done) => this.server.close(done));
    this.server = null;
  }
}

/// First visit: the menu, a battle, the pause of a hidden page, then a reload in the middle of
/// the battle that keeps the progress.
async function firstVisit(run) {
  const { page, game, site, measured } = run;
  measured.firstFrame = await game.open(`${site.origin}/`);
  if (!check(measured.firstFrame !== null, "the page draws the menu")) return false;
  measured.marks = Object.fromEntries(await page.evaluate(() =>
    performance.getEntriesByType("mark").map((m) => [m.name, m.startTime])));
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
  if (paused) {
    await saveReplay(run, paused);
    await privacyPolicy(run, paused);
  }

  const before = await game.probe();
  measured.reloadFrame = await game.reload();
  const after = await game.waitFor(onMenu, 20);
  check(after !== null && after.coins === before.coins && after.battle === before.battle,
        `coins and battle kept over a reload (${before.coins} coins, ${before.battle}; ` +
        `after: ${after ? after.coins : "?"} coins, ${after ? after.battle : "?"})`);
  check(before.coins > 0, "the battle earned coins to keep");
  return true;
}

/// The pause screen's "Save replay" downloads the run so far, which the native program replays.
/// The browser's downloads go to a folder of their own, gone afterwards: with --docs the output
/// folder is the pictures' folder, which keeps only the pictures.
async function saveReplay(context, paused) {
  const folder = mkdtempSync(join(tmpdir(), "shipguard-downloads-"));
  try {
    await saveReplayInto(folder, context, paused);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

async function saveReplayInto(folder, { page, game, options }, paused) {
  const session = await page.target().createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
  const tapped = await game.tap(paused, /\/SaveReplay$/, true);
  if (!check(tapped, "the pause screen has its Save replay button")) return;
  let file = null;
  for (let i = 0; i < 100 && !file; i++) {
    await sleep(100);
    file = readdirSync(folder).find((n) => n.endsWith(".shipguard-replay"));
  }
  await session.detach();
  if (!check(file !== undefined && file !== null,
             `Save replay downloads the replay (${file || "nothing"})`)) return;
  check(/^\d{4}-\d\d-\d\d \d\d-\d\d battle \d+/.test(file), "the download is named by date and battle");
  const text = readFileSync(join(folder, file), "utf8");
  const lines = text.split("\n");
  let header = {};
  try { header = JSON.parse(lines[1]); } catch { /* checked below */ }
  const version = readFileSync(join(resolve(options.assets, ".."), "CMakeLists.txt"), "utf8")
    .match(/project\(\s*\w+\s+VERSION\s+([\d.]+)/)?.[1];
  check(lines[0].startsWith("shipguard-replay ") && header.program === version,
        `the replay's header names the program version (${header.program}, built ${version})`);
  if (!options.replayer || !existsSync(options.replayer)) {
    console.log(`     (not replayed natively: no program at --replayer ${options.replayer})`);
    return;
  }
  let said;
  try {
    said = execFileSync(options.replayer, ["--replay", join(folder, file), "--headless"],
                        { cwd: resolve(options.assets, ".."), encoding: "utf8", timeout: 120000,
                          stdio: ["ignore", "pipe", "pipe"] });
  } catch (error) {
    said = `exit ${error.status}: ${error.stdout || ""}${error.stderr || ""}`;
  }
  check(/^replay: /m.test(said) && !/^exit /.test(said),
        `the downloaded replay plays headless in the native program (${said.trim()})`);
}

/// The pause screen's privacy button opens the configured address in a new tab.
async function privacyPolicy({ browser, page, game, options }, paused) {
  const settings = JSON.parse(readFileSync(join(options.assets, "settings.json"), "utf8"));
  const address = settings.privacyPolicyUrl;
  const opened = browser.waitForTarget((t) => t.url() === address, { timeout: 10000 })
    .catch(() => null);
  await game.tap(paused, /\/Privacy$/, true);
  const tab = await opened;
  check(tab !== null, `the privacy button opens ${address} in a new tab`);
  if (tab) {
    const other = await tab.page();
    if (other) await other.close();
  }
  await page.bringToFront();
}

/// Offline: the server is gone; the service worker serves the page and the game plays.
async function offlineVisit({ page, game, site, options }) {
  check(await page.evaluate(() => navigator.serviceWorker.ready.then(() => true)),
        "the service worker is active");
  await site.stop();
  const frame = await game.reload();
  if (check(frame !== null, "offline, the page loads from the service worker's cache")) {
    const offline = await playBattle(game, 5, false);
    check(offline !== null && offline.gameSeconds >= 5 && offline.enemies > 0,
          "offline, a battle plays");
    check(offline !== null && offline.speedAtStart === 3,
          "the preferences (the speed chosen last) are kept between visits");
  }
  await site.start(options.site, site.port);
}

/// A broken save in IndexedDB: moved aside, the player told once, play goes on.
async function brokenSave({ page, game, site }) {
  check(await breakTheSave(page, site.origin), "broken bytes written over the save in IndexedDB");
  game.errors.length = 0;
  check((await game.open(`${site.origin}/`)) !== null, "the page starts on a broken save");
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
  await game.open(`${site.origin}/`);
  const again = await game.waitFor((s) => s.labels && s.labels.length > 0, 10);
  check(again && !again.labels.includes(notice), "the player is told only once");
  check(game.errors.length === 0, "no error on the console with a broken save" +
        (game.errors.length ? ": " + game.errors.join(" | ") : ""));
}

/// A new build served: the worker updates itself and drops the old build's cache.
async function newBuild({ page, game, site, options }) {
  const newer = mkdtempSync(join(tmpdir(), "shipguard-newer-build-"));
  cpSync(options.site, newer, { recursive: true });
  const worker = readFileSync(join(newer, "sw.js"), "utf8");
  const name = /const CACHE = "([^"]+)"/.exec(worker)[1] + "-newer";
  writeFileSync(join(newer, "sw.js"), worker.replace(/const CACHE = "[^"]+"/, `const CACHE = "${name}"`));
  const index = readFileSync(join(newer, "index.html"), "utf8");
  writeFileSync(join(newer, "index.html"), index.replace("</body>", "<!-- newer --></body>"));
  await site.stop();
  await site.start(newer, site.port);
  await game.open(`${site.origin}/`);
  const kept = await page.evaluate(async (wanted) => {
    for (let i = 0; i < 100; i++) {
      const keys = await caches.keys();
      if (keys.length === 1 && keys[0] === wanted) break;
      await new Promise((done) => setTimeout(done, 100));
    }
    return caches.keys();
  }, name);
  check(kept.length === 1 && kept[0] === name,
        `a new build replaces the old one's cache (${kept.join(", ")})`);
  await game.reload();
  check((await page.content()).includes("<!-- newer -->"), "the next visit runs the new build");
  await site.stop();
  rmSync(newer, { recursive: true, force: true });
  await site.start(options.site, site.port);
}

/// A browser without WebAssembly or WebGL is told so instead of a blank page.
async function missingFeatures({ browser, site }) {
  for (const feature of ["WebAssembly", "WebGLRenderingContext"]) {
    const bare = await browser.newPage();
    await bare.evaluateOnNewDocument((global) => { delete window[global]; }, feature);
    await bare.goto(`${site.origin}/`, { waitUntil: "load" });
    const said = await bare.evaluate(() => {
      const message = document.getElementById("message");
      return message.hidden ? "" : message.textContent;
    });
    check(said.includes(feature.replace("RenderingContext", "")),
          `without ${feature} the page says so (${said.split("\n")[0]})`);
    await bare.close();
  }
}

/// Sizes and the engine frame against the native build, written as the Browser section.
async function figures({ browser, options, measured }) {
  const framesSite = new Site();
  await framesSite.start(options.frames);
  measured.sizes = await sizes(options.site);
  measured.frames = await frameTimes(browser, framesSite.server, options.native);
  await framesSite.stop();
  const total = measured.sizes.reduce((t, r) => t + r.gzip, 0);
  console.log(`download ${(total / 1048576).toFixed(2)} MiB gzip, first frame ` +
              `${measured.firstFrame.toFixed(0)} ms, engine frame ${JSON.stringify(measured.frames)}`);
  check(measured.frames.browser !== null, "the stress battle ran in the browser");
  writeSection(options.benchmarks, browserSection(measured));
}

async function main() {
  mkdirSync(options.out, { recursive: true });
  const profile = mkdtempSync(join(tmpdir(), "shipguard-page-test-"));
  const site = new Site();
  await site.start(options.site);
  const browser = await puppeteer.launch({
    executablePath: options.chromium,
    headless: true,
    userDataDir: profile,
    // Chromium refuses to start as root with its sandbox, so only root goes without it; WebGL
    // comes from the software rasteriser.
    args: [...(process.getuid?.() === 0 ? ["--no-sandbox"] : []),
           "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--disable-background-timer-throttling", "--disable-renderer-backgrounding"],
  });
  const measured = { date: new Date().toISOString().slice(0, 16).replace("T", " ") + " UTC",
                     load: loadavg().map((l) => l.toFixed(2)).join(" "), cores: cpus().length,
                     chromium: (await browser.version()).replace(/^[^/]*\//, "") };
  try {
    const page = await browser.newPage();
    await page.emulate(phone);
    const run = { browser, page, game: new GamePage(page, options.out), site, options, measured };
    if (!(await firstVisit(run))) return;
    await offlineVisit(run);
    await brokenSave(run);
    await newBuild(run);
    await missingFeatures(run);
    await figures(run);
  } finally {
    await browser.close();
    await site.stop();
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
