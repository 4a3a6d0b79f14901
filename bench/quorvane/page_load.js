#!/usr/bin/env node
// Loads pages in turn in one headless Chromium, ROUNDS times each, over the
// DevTools protocol on a pipe, and prints one line a round:
//   round 1 812.4 377.9
// the milliseconds from the start of the navigation to the first frame
// painted after the load event, for each page in the order given.
//
//   page_load.js CHROMIUM ROUNDS PAGE...
"use strict";
const path = require("path");
const { startChromium } = require("../../tests/support/devtools_pipe.js");

const [chromium, rounds, ...pages] = process.argv.slice(2);
const { send, evaluate, runToEnd } = startChromium(chromium, "page load");

async function load(session, page) {
  await send("Page.navigate", { url: "about:blank" }, session);
  await send("Page.navigate", { url: "file://" + path.resolve(page) }, session);
  // Waits for the load, then for a frame painted after it.
  return evaluate(session, `new Promise((done) => {
    const painted = () => requestAnimationFrame(() => setTimeout(() => done(performance.now()), 0));
    document.readyState === "complete" ? painted() : addEventListener("load", painted);
  })`);
}

async function main() {
  const { targetId } = await send("Target.createTarget", { url: "about:blank" });
  const { sessionId: s } = await send("Target.attachToTarget", { targetId, flatten: true });
  await send("Emulation.setDeviceMetricsOverride", { width: 1280, height: 800, deviceScaleFactor: 1, mobile: false }, s);
  for (let i = 1; i <= Number(rounds); ++i) {
    const times = [];
    for (const page of pages) times.push((await load(s, page)).toFixed(1));
    console.log(`round ${i} ${times.join(" ")}`);
  }
}

runToEnd(main().then(() => 0));
