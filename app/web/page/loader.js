// Starts the game's WebAssembly in the page: checks that the browser can run it, sizes the
// canvas to the largest 9:16 box of the screen's safe area at the device's pixel density,
// shows the download's progress, starts sound at the first touch, copies the save out when the
// page is hidden or closed, and registers the service worker for offline play.
"use strict";

(function () {
  const canvas = document.getElementById("canvas");
  const stage = document.getElementById("stage");
  const loading = document.getElementById("loading");
  const progressBar = document.getElementById("progress");
  const statusLine = document.getElementById("status");
  const message = document.getElementById("message");

  function fail(text) {
    loading.hidden = true;
    canvas.hidden = true;
    message.textContent = text;
    message.hidden = false;
  }

  // Only whether the browser knows WebGL at all is asked before loading (making a context just
  // to ask costs a software renderer half a second); a context that cannot be made after all
  // is told when the game's window fails to start.
  function webglWorks() {
    const probe = document.createElement("canvas");
    return Boolean(probe.getContext("webgl") || probe.getContext("experimental-webgl"));
  }

  function missingFeature() {
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function")
      return "WebAssembly";
    if (typeof WebGLRenderingContext === "undefined") return "WebGL";
    return "";
  }

  function noFeatureText(missing) {
    return "Shipguard cannot run in this browser: it has no " + missing + ".\n" +
           "Please open this page in a current Chrome, Firefox, Safari or Edge" +
           (missing === "WebGL" ? ", with hardware acceleration turned on." : ".");
  }

  const missing = missingFeature();
  if (missing) {
    fail(noFeatureText(missing));
    return;
  }

  // The canvas: 9:16 inside the safe area, its pixels at the device's density.
  function fit() {
    const style = getComputedStyle(stage);
    const width = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const height = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    const cssWidth = Math.max(1, Math.floor(Math.min(width, height * 9 / 16)));
    const cssHeight = Math.max(1, Math.floor(cssWidth * 16 / 9));
    canvas.style.width = cssWidth + "px";
    canvas.style.height = cssHeight + "px";
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.round(cssWidth * ratio);
    canvas.height = Math.round(cssHeight * ratio);
  }
  fit();
  window.addEventListener("resize", fit);
  window.addEventListener("orientationchange", fit);

  // Nothing of the page moves under a finger: no scrolling, pinching or double-tap zoom.
  for (const type of ["touchmove", "gesturestart", "gesturechange", "dblclick", "contextmenu"])
    document.addEventListener(type, (event) => event.preventDefault(), { passive: false });

  // Browsers start audio only after a gesture: every touch, click or key resumes it if needed.
  function unlockAudio() {
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === "suspended") audio.resume();
  }
  for (const type of ["touchend", "mousedown", "keydown"])
    window.addEventListener(type, unlockAudio, true);

  // Download progress: the wasm (read here) and the data package (reported by emscripten).
  const parts = { wasm: [0, 0], data: [0, 0] };
  function showProgress() {
    let fraction = 0;
    for (const [loaded, total] of Object.values(parts)) fraction += total ? loaded / total : 0;
    progressBar.style.width = Math.round(50 * fraction) + "%";
  }

  function pageArguments() {
    const args = [];
    for (const [key, value] of new URLSearchParams(location.search)) {
      args.push("--" + key);
      if (value !== "") args.push(value);
    }
    return args;
  }

  let started = false;
  function pageHidden() {
    if (started) Module._shipguard_page_hidden();
  }
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") pageHidden();
  });
  window.addEventListener("pagehide", pageHidden);

  window.Module = {
    canvas: canvas,
    arguments: pageArguments(),
    print: (text) => console.log(text),
    // The game's log: warnings as warnings, the rest as information.
    printErr: (text) => (text.startsWith("warning:") ? console.warn(text) : console.log(text)),
    setStatus: (text) => {
      const match = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (match) {
        parts.data = [Number(match[1]), Number(match[2])];
        showProgress();
      }
    },
    instantiateWasm: (imports, done) => {
      fetch("shipguard.wasm", { credentials: "same-origin" })
        .then(async (response) => {
          if (!response.ok) throw new Error("shipguard.wasm: HTTP " + response.status);
          const total = Number(response.headers.get("Content-Length")) || 0;
          const reader = response.body.getReader();
          const chunks = [];
          let loaded = 0;
          for (;;) {
            const { done: finished, value } = await reader.read();
            if (finished) break;
            chunks.push(value);
            loaded += value.length;
            parts.wasm = [loaded, Math.max(total, loaded)];
            showProgress();
          }
          const bytes = new Uint8Array(loaded);
          let at = 0;
          for (const chunk of chunks) {
            bytes.set(chunk, at);
            at += chunk.length;
          }
          performance.mark("shipguard-wasm-fetched");
          statusLine.textContent = "Starting…";
          return WebAssembly.instantiate(bytes, imports);
        })
        .then((result) => done(result.instance, result.module))
        .catch((error) => fail("Shipguard could not be loaded: " + error.message +
                               "\nPlease check the connection and reload the page."));
      return {};
    },
    // Where the start-up time goes, for the browser test: performance.getEntriesByType("mark").
    onRuntimeInitialized: () => performance.mark("shipguard-runtime"),
    onAbort: (what) => fail("Shipguard stopped: " + what + "\nReload the page to play on."),
    shipguardStarted: () => {
      performance.mark("shipguard-started");
      started = true;
    },
    shipguardFirstFrame: () => {
      performance.mark("shipguard-first-frame");
      window.shipguardFirstFrameAt = performance.now();
      loading.hidden = true;
      canvas.focus();
    },
    shipguardFailed: (text) =>
      fail(webglWorks() ? "Shipguard could not start:\n" + text : noFeatureText("WebGL")),
  };

  const script = document.createElement("script");
  script.src = "shipguard.js";
  script.onerror = () => fail("Shipguard could not be loaded.\nPlease check the connection and reload the page.");
  document.body.appendChild(script);

  if ("serviceWorker" in navigator) {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js", { updateViaCache: "none" })
        .catch((error) => console.warn("offline play is not available: " + error.message));
    });
  }
})();
