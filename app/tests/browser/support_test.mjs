// The support's rule for failed requests, case by case: which failures a
// journey caused itself by leaving or reloading its page, and which are the
// page's faults.
// Run: node --test support_test.mjs
import assert from "node:assert/strict";
import { test } from "node:test";
import { failureExcused } from "./support.mjs";

test("a failed request is excused only when the journey left the page that sent it", () => {
  const cases = [
    // [what, error, departures the sending page came after, departures started, excused]
    ["a call the reload cut off", "net::ERR_ABORTED", 0, 1, true],
    ["a call of a page left twice since", "net::ERR_ABORTED", 1, 3, true],
    ["a call sent as the page was being left", "net::ERR_ABORTED", 2, 3, true],
    ["an abort with the page never left", "net::ERR_ABORTED", 0, 0, false],
    ["an abort of the page now in the window", "net::ERR_ABORTED", 2, 2, false],
    [
      "a refused connection during a reload",
      "net::ERR_CONNECTION_REFUSED",
      0,
      1,
      false,
    ],
    ["a call that failed on its own", "net::ERR_FAILED", 1, 1, false],
    ["a failure with no reason given", "", 0, 1, false],
  ];
  for (const [what, error, sentBy, left, excused] of cases)
    assert.equal(failureExcused({ error, sentBy, left }), excused, what);
});
