// The browser test's figures: the download's sizes, the engine frame in the browser and
// natively, and the Browser section of docs/benchmarks.md they make.
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

export async function sizes(site) {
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
export async function frameTimes(browser, framesServer, native) {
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
  if (native && existsSync(native))
    nativeFigure = JSON.parse(execFileSync(native, { encoding: "utf8" }));
  return { browser: browserFigure, native: nativeFigure };
}

export function browserSection(measured) {
  const mb = (n) => (n < 102400 ? (n / 1024).toFixed(1) + " KiB" : (n / 1048576).toFixed(2) + " MiB");
  const total = measured.sizes.reduce((t, r) => ({ raw: t.raw + r.raw, gzip: t.gzip + r.gzip }),
                                      { raw: 0, gzip: 0 });
  const row = (r) => `| ${r.name} | ${mb(r.raw)} | ${mb(r.gzip)} |`;
  const game = /^shipguard\.(wasm|data|js)$/;
  const main = measured.sizes.filter((r) => game.test(r.name));
  const rest = measured.sizes.filter((r) => !game.test(r.name));
  const restRow = { name: "page, style, loader, worker, manifest, icons", raw: rest.reduce((t, r) => t + r.raw, 0),
                    gzip: rest.reduce((t, r) => t + r.gzip, 0) };
  const f = measured.frames;
  const mark = (name) => (measured.marks && measured.marks[name] !== undefined
                            ? measured.marks[name].toFixed(0) + " ms" : "?");
  const ms = (x) => (x === undefined || x === null ? "?" : x.toFixed(3) + " ms");
  const ratio = (a, b) => (a && b ? (a / b).toFixed(2) + "x" : "?");
  const lines = [
    "## Browser",
    "",
    `Written by the page test (\`tests/web/page_test.mjs\`, \`scripts/web --docs\`) on ${measured.date}: ` +
    "Debian's emscripten 3.1.6 (`-O3`, C++ exceptions caught in JavaScript), headless Chromium " +
    `${measured.chromium} with a software WebGL (SwiftShader), emulating a phone of 360 x 740 CSS ` +
    `pixels at pixel ratio 3, on ${measured.cores} cores with a load average of ${measured.load} ` +
    "at the start (a shared machine: the times move with the load). Goals: at most 6 MB to " +
    "download (gzip), the first menu frame within 2 s, the engine frame at most 2.5x the native one.",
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
    `${measured.reloadFrame.toFixed(0)} ms. The first visit's steps: the wasm fetched at ` +
    `${mark("shipguard-wasm-fetched")}, compiled and its runtime ready at ` +
    `${mark("shipguard-runtime")}, the game built (save, scene, window, sounds) at ` +
    `${mark("shipguard-started")}, the first frame drawn at ${mark("shipguard-first-frame")}.`,
    "",
    "The engine frame of the stress battle (`bench/frame_sample.cpp`, the scene of `Frame/N` " +
    `with ${f.browser ? f.browser.enemies : "?"} enemies, ${f.browser ? f.browser.frames : "?"} ` +
    "single frames after a 3 s warm-up), the same program in the browser and built natively " +
    "(Release, `-O3`) on the same machine in the same run. The browser rounds its clock to " +
    "0.1 ms, so its single frames are rounded figures:",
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

export function writeSection(file, section) {
  let text = existsSync(file) ? readFileSync(file, "utf8") : "# Benchmarks\n";
  const start = text.indexOf("\n## Browser");
  if (start >= 0) {
    const end = text.indexOf("\n## ", start + 1);
    text = text.slice(0, start) + (end >= 0 ? text.slice(end) : "\n");
  }
  writeFileSync(file, text.replace(/\n*$/, "\n\n") + section);
}
