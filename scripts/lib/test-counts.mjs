// SPDX-License-Identifier: GPL-3.0-or-later
// A reporter for Node.js's test runner (scripts/test-web gives it to node --test): writes one
// JSON line of counts when the run ends, for the summary of scripts/run-tests. Only tests
// without subtests are counted, so that a test file that ended before reporting its tests (run
// as one test by the runner) counts once, as a failure.
export default async function* testCounts(source) {
  const counts = { tests: 0, passed: 0, failed: 0, skipped: 0, skips: [] };
  const children = [0];  // children reported so far at each nesting level, under the open parent
  for await (const event of source) {
    if (event.type !== "test:pass" && event.type !== "test:fail") {
      continue;
    }
    const { name, nesting = 0, skip, todo } = event.data;
    while (children.length < nesting + 2) {
      children.push(0);
    }
    const leaf = children[nesting + 1] === 0;
    children[nesting + 1] = 0;
    children[nesting] += 1;
    if (!leaf) {
      continue;
    }
    counts.tests += 1;
    if (event.type === "test:fail") {
      counts.failed += 1;
    } else if (skip !== undefined && skip !== false) {
      counts.skipped += 1;
      counts.skips.push({ name, reason: typeof skip === "string" ? skip : "skipped" });
    } else if (todo !== undefined && todo !== false) {
      counts.skipped += 1;
      counts.skips.push({ name, reason: typeof todo === "string" ? "to do: " + todo : "to do" });
    } else {
      counts.passed += 1;
    }
  }
  yield JSON.stringify(counts) + "\n";
}
