// Headless Chromium driven over the DevTools protocol on a pipe (nothing
// beyond Node itself is needed), for the page checks and the page-load
// benchmark: start it with a fresh profile, send it commands, evaluate in a
// page, and end it, removing the profile once the browser has let go of it.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

// `extraArgs` go before the first page; `name` heads the messages and the
// profile's folder. The browser's own connections are kept off, which a
// closed network refuses; root has no sandbox to enter.
function startChromium(chromium, name, extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), name.replace(/ /g, "-") + "-"));
  const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", ...extraArgs, "--remote-debugging-pipe",
                "--user-data-dir=" + profile, "about:blank"];
  if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
  const browser = spawn(chromium, args, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
  let stderr = "";
  browser.stderr.on("data", (d) => { stderr += d; });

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

  // Ends the run of `body` (a promise of its exit code): the browser is
  // stopped, the profile removed (its helpers may still be writing as it
  // goes; what they leave is in TMPDIR, which the caller removes), and the
  // process exits with the code, 2 when `body` failed.
  function runToEnd(body) {
    const finish = (code) => {
      browser.once("exit", () => {
        try {
          fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 50 });
        } catch (e) {
          console.error(name + ": the profile stays in " + profile + ": " + e.code);
        }
        process.exit(code);
      });
      browser.kill();
    };
    body.then(finish, (e) => {
      console.error(name + ": " + e.message + "\n" + stderr);
      finish(2);
    });
  }

  return { send, evaluate, runToEnd };
}

module.exports = { startChromium };
