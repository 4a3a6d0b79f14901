#!/usr/bin/env node
// Loads pages in turn in one headless Chromium, ROUNDS times each, over the
// DevTools protocol on a pipe, and prints one line a round:
//   round 1 812.4 377.9
// the milliseconds from the start of the navigation to the first frame
// painted after the load event, for each page in the order given.
//
//   page_load.js CHROMIUM ROUNDS PAGE...
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

const [chromium, rounds, ...pages] = process.argv.slice(2);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "page-load-"));
const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--remote-debugging-pipe",
              "--user-data-dir=" + profile, "about:blank"];
if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");  // root has no sandbox to enter
const browser = spawn(chromium, args, { stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] });

let nextId = 1;
const waiting = new Map();
let pending = Buffer.alloc(0);
browser.stdio[4].on("data", (chunk) => {
  pending = Buffer.concat([pending, chunk]);
  for (let end; (end = pending.indexOf(0)) >= 0;) {
    const message = JSON.parse(pending.subarray(0, end).toString("utf8"));
    pending = pending.subarray(end + 1);
    const w = message.id && waiting.get(message.id);
    if (!w) continue;
    waiting.delete(message.id);
    if (message.error) w.reject(new Error(JSON.stringify(message.error)));
    else w.resolve(message.result);
  }
});

function send(method, params = {}, sessionId = undefined) {
  const id = nextId++;
  const message = { id, method, params };
  if (sessionId) message.sessionId = sessionId;
  browser.stdio[3].write(JSON.stringify(message) + "\0");
  return new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
}

async function evaluate(session, expression) {
  const r = await send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true }, session);
  if (r.exceptionDetails) throw new Error("in the page: " + JSON.stringify(r.exceptionDetails));
  return r.result.value;
}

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

function finish(code) {
  browser.once("exit", () => {
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 50 });
    process.exit(code);
  });
  browser.kill();
}

main().then(() => finish(0), (e) => {
  console.error("page load: " + e.message);
  finish(2);
});
