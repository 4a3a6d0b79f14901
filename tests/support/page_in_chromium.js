#!/usr/bin/env node
// Loads a page in headless Chromium through the DevTools protocol (on a pipe,
// so nothing beyond Node itself is needed), and for each of four views -
// light and dark, a 1280 px desktop window and a 390 px phone screen - runs
// axe-core inside the page and measures it. Prints one line a view:
//   view light desktop violations 0 overflow 0
// then one line a violation: "violation VIEW RULE IMPACT TARGET". With
// --shot PREFIX it also saves PREFIX-light-desktop.png and so on, one a
// view. With --layout it adds for each view what a reader of a file table
// meets: the regions that scroll sideways (the preformatted header apart),
// the file fields that stand outside the window, the descriptions narrower
// than 12 em, and the page's background colour:
//   layout light phone scrollers 0 outside 0 narrow 0 background rgb(1, 2, 3)
//
// Each --find WORDS types WORDS into the page's filter field and prints what
// stays shown: "find VIEW [WORDS] rows N areas M says TEXT".
//
//   page_in_chromium.js CHROMIUM AXE_MIN_JS PAGE [--shot PREFIX] [--layout] [--find WORDS]...
"use strict";
const fs = require("fs");
const path = require("path");
const { startChromium } = require("./devtools_pipe.js");

const [chromium, axePath, page, ...options] = process.argv.slice(2);
const shotAt = options.indexOf("--shot");
const shotPrefix = shotAt >= 0 ? options[shotAt + 1] : undefined;
const layout = options.includes("--layout");
const finds = options.flatMap((word, i) => (word === "--find" ? [options[i + 1]] : []));
const { send, evaluate, runToEnd } = startChromium(chromium, "page check", ["--hide-scrollbars"]);

async function main() {
  const axe = fs.readFileSync(axePath, "utf8");
  const { targetId } = await send("Target.createTarget", { url: "about:blank" });
  const { sessionId: s } = await send("Target.attachToTarget", { targetId, flatten: true });
  const views = [["light", "desktop", 1280, 800, false], ["dark", "desktop", 1280, 800, false],
                 ["light", "phone", 390, 844, true], ["dark", "phone", 390, 844, true]];
  let failed = false;
  for (const [scheme, size, width, height, mobile] of views) {
    await send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile }, s);
    await send("Emulation.setEmulatedMedia", { features: [{ name: "prefers-color-scheme", value: scheme }] }, s);
    await send("Page.navigate", { url: "file://" + path.resolve(page) }, s);
    await evaluate(s, "new Promise(r => document.readyState === 'complete' ? r() : addEventListener('load', r))");
    await evaluate(s, axe + "\n;true");
    const result = await evaluate(s, `axe.run(document, { runOnly: { type: "tag",
        values: ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"] } }).then(r => r.violations.map(v =>
        [v.id, v.impact, v.nodes.map(n => n.target.join(" ")).join(",")]))`);
    // What a phone reader would have to scroll sideways, the table's own
    // scroller apart.
    const overflow = await evaluate(s, "document.documentElement.scrollWidth - document.documentElement.clientWidth");
    console.log(`view ${scheme} ${size} violations ${result.length} overflow ${overflow}`);
    for (const [rule, impact, target] of result) console.log(`violation ${scheme}-${size} ${rule} ${impact} ${target}`);
    if (layout) {
      const measured = await evaluate(s, `(() => {
        const width = document.documentElement.clientWidth;
        const em = parseFloat(getComputedStyle(document.body).fontSize);
        let scrollers = 0, outside = 0, narrow = 0;
        for (const e of document.querySelectorAll("body *")) {
          const x = getComputedStyle(e).overflowX;
          if ((x === "auto" || x === "scroll") && e.tagName !== "PRE" && !e.querySelector(":scope > pre") &&
              e.scrollWidth > e.clientWidth + 1) ++scrollers;
        }
        for (const row of document.querySelectorAll("table.files tbody tr")) {
          for (const cell of row.cells) {
            const r = cell.getBoundingClientRect();
            if (r.left < -0.5 || r.right > width + 0.5) ++outside;
          }
          const last = row.cells[row.cells.length - 1];
          if (last && last.getBoundingClientRect().width < 12 * em) ++narrow;
        }
        return [scrollers, outside, narrow, getComputedStyle(document.body).backgroundColor];
      })()`);
      console.log(`layout ${scheme} ${size} scrollers ${measured[0]} outside ${measured[1]} narrow ${measured[2]}` +
                  ` background ${measured[3]}`);
    }
    for (const words of finds) {
      const shown = await evaluate(s, `(async () => {
        const input = document.getElementById("find");
        input.value = ${JSON.stringify(words)};
        input.dispatchEvent(new Event("input"));
        await new Promise((r) => setTimeout(r, 400));
        const visible = (e) => e.getClientRects().length > 0;
        return [[...document.querySelectorAll("main tbody tr")].filter(visible).length,
                [...document.querySelectorAll("main > section")].filter(visible).length,
                document.querySelector(".filter output").textContent];
      })()`);
      console.log(`find ${scheme} ${size} [${words}] rows ${shown[0]} areas ${shown[1]} says ${shown[2]}`);
    }
    if (shotPrefix) {
      const { data } = await send("Page.captureScreenshot", { format: "png" }, s);
      fs.writeFileSync(`${shotPrefix}-${scheme}-${size}.png`, Buffer.from(data, "base64"));
    }
    failed ||= result.length > 0;
  }
  return failed ? 1 : 0;
}

runToEnd(main());
