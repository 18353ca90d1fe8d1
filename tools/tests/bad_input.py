#!/usr/bin/env python3
"""Malformed arguments for every command of the table, through the runner.

One save is made by commands, then each line calls a command of the table with
arguments gone wrong: a key missing, a value of the wrong type, a huge,
negative or foreign id, a long or odd text, null, extra keys, arguments that
are not an object. Every answer must come, the runner must stay up, a refusal
must be a human sentence, and a refused command must change nothing in the
save (the save's data version checked after each refusal, and a full dump of
the save compared over every run of refusals).

Usage: bad_input.py <run-commands> [--lines N] [--seed S]
N and S also come from BAD_INPUT_LINES and BAD_INPUT_SEED; a failure prints
the seed and the line so it can be replayed.
"""

import argparse
import json
import os
import random
import re
import select
import shutil
import sqlite3
import subprocess
import sys
import tempfile

# Commands the fuzzing leaves out: quit_app ends the runner by design.
SKIPPED = {"quit_app"}
SAVE_NAME = "Fuzz Target Zq"
# Long enough for a whole season simmed by a command whose extra keys were
# ignored, short enough to call a stuck command a hang.
HANG_SECONDS = float(os.environ.get("BAD_INPUT_HANG_SECONDS", "120"))

# What a bare exception name or a library's own text looks like.
NOT_HUMAN = re.compile(
    r"^(std::|bad_|basic_string|vector|map::at|stoi|stol|stoll|stod|unordered_map)"
    r"|_M_|::_|what\(\)|^[A-Za-z_:]+$"
    # A lookup's own failure is the database's text, not the player's.
    r"|Query returned no rows|^database error"
)
# Commands that may leave the save the fuzzing works on when they succeed.
SESSION = {"create_save", "open_save", "close_save", "delete_save"}

ODD_TEXTS = [
    "", " ", "\t", "\n", "\u0000", "'; DROP TABLE programs; --", "\"", "\\", "%s%s%n",
    "{}", "[]", "null", "NaN", "-0", "1e309", "0x10", "../../etc/passwd", "/", ".",
    "\u202e\u0644\u0639\u0628", "\U0001F600" * 3, "\udcff".encode("utf-8", "surrogatepass").decode(
        "utf-8", "replace"), "é" * 10, "a" * 300, "nope",
]
NUMBERS = [
    0, -1, -2**31, 2**31, 2**31 - 1, 2**53, 2**63 - 1, -2**63, 2**63, 2**64, 10**30, -10**30,
    999999999, 123456789, 1.5, -0.0, 1e308, -1e308, 5e-324,
]


def long_text(rng):
    unit = rng.choice(["x", "é", "\U0001F600", "ab ", "\u0301"])
    return unit * rng.choice([1000, 10000, 100000])


def odd_value(rng, depth=0):
    """A value of any type, mostly wrong for whatever key it lands on."""
    kind = rng.randrange(10)
    if kind == 0:
        return None
    if kind == 1:
        return rng.choice([True, False])
    if kind == 2:
        return rng.choice(NUMBERS)
    if kind == 3:
        return rng.randint(-10**6, 10**6)
    if kind == 4:
        return rng.choice(ODD_TEXTS)
    if kind == 5:
        return long_text(rng) if rng.random() < 0.2 else rng.choice(ODD_TEXTS)
    if kind == 6 and depth < 3:
        return [odd_value(rng, depth + 1) for _ in range(rng.randrange(4))]
    if kind == 7 and depth < 3:
        return {rng.choice(["id", "x", "", "cmd", "programId"]): odd_value(rng, depth + 1)
                for _ in range(rng.randrange(3))}
    if kind == 8:
        return [rng.randint(-5, 10**9) for _ in range(rng.randrange(1, 300))]
    return str(rng.choice(NUMBERS))


def raw(value):
    return json.dumps(value, ensure_ascii=rng_ascii[0])


rng_ascii = [True]


def bad_line(rng, name, keys):
    """One call of `name` whose arguments are wrong in some way."""
    shape = rng.randrange(8)
    if shape == 0:
        # Arguments that are not an object at all.
        args = rng.choice([None, [], [1], 5, "x", True, -1])
        return json.dumps({"cmd": name, "args": args})
    args = {k: odd_value(rng) for k in keys}
    if keys and shape == 1:
        del args[rng.choice(keys)]
    elif keys and shape == 2:
        args = {}
    elif shape == 3:
        for _ in range(rng.randrange(1, 4)):
            args[rng.choice(["extra", "cmd", "args", "__proto__", "x" * 50])] = odd_value(rng)
    elif keys and shape == 4:
        # A foreign or impossible id everywhere.
        args = {k: rng.choice([0, -1, 2**63 - 1, 999999999, -2**63]) for k in keys}
    elif keys and shape == 5:
        # Keys named in another case, as an interface might send them.
        args = {k.lower() if k != k.lower() else k.upper(): odd_value(rng) for k in keys}
    if not keys and shape != 0:
        # A command without arguments runs whatever extra keys it gets (and
        # null stands for no arguments); only arguments that are not an
        # object refuse it, so keep to those.
        args = rng.choice([[], [None], 5, "x", False, -1.5])
    return json.dumps({"cmd": name, "args": args}, ensure_ascii=rng.random() < 0.5)


class Runner:
    def __init__(self, path, data):
        env = dict(os.environ, XDG_DATA_HOME=data, HOME=data)
        self.errors = open(os.path.join(data, "runner.err"), "w+b")
        self.proc = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.errors, env=env)
        self.pending = b""

    def ask(self, line):
        self.proc.stdin.write(line.encode("utf-8", "surrogatepass") + b"\n")
        self.proc.stdin.flush()
        while b"\n" not in self.pending:
            ready, _, _ = select.select([self.proc.stdout], [], [], HANG_SECONDS)
            if not ready:
                raise Failure(f"no answer within {HANG_SECONDS:.0f} s (a hang)")
            chunk = os.read(self.proc.stdout.fileno(), 1 << 20)
            if not chunk:
                self.proc.wait()
                raise Failure(f"the runner died (status {self.proc.returncode}); "
                              f"its error stream: {self.stderr_text()[-2000:]}")
            self.pending += chunk
        answer, self.pending = self.pending.split(b"\n", 1)
        return answer.decode("utf-8", "replace")

    def stderr_text(self):
        self.errors.flush()
        self.errors.seek(0)
        return self.errors.read().decode("utf-8", "replace")

    def close(self):
        self.proc.stdin.close()
        status = self.proc.wait(timeout=HANG_SECONDS)
        return status


class Failure(Exception):
    pass


def save_dump(path):
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        return "\n".join(db.iterdump())
    finally:
        db.close()


def refusal_problem(text):
    if not isinstance(text, str):
        return "the refusal is not a text"
    if not text.strip():
        return "the refusal is empty"
    if NOT_HUMAN.search(text.strip()) or " " not in text.strip():
        return "the refusal reads like a program's internals, not a sentence"
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("runner")
    parser.add_argument("--lines", type=int, default=int(os.environ.get("BAD_INPUT_LINES", "300")))
    parser.add_argument("--seed", type=int, default=int(os.environ.get("BAD_INPUT_SEED", "83")))
    parser.add_argument("--keep", action="store_true", help="keep the data folder")
    opts = parser.parse_args()

    table = json.loads(subprocess.run([opts.runner, "--command-table"], check=True,
                                      capture_output=True, text=True).stdout)
    names = sorted(n for n in table if n not in SKIPPED)
    data = tempfile.mkdtemp(prefix="bad-input-")
    rng = random.Random(opts.seed)
    problems = []
    counts = {"ok": 0, "err": 0}
    shown = set()
    verbose = os.environ.get("BAD_INPUT_VERBOSE")
    try:
        runner = Runner(opts.runner, data)
        made = json.loads(runner.ask(json.dumps(
            {"cmd": "create_save", "args": {"name": SAVE_NAME, "universe": None, "rules": None}})))
        if "ok" not in made:
            raise Failure(f"the save could not be made: {made}")
        chosen = json.loads(runner.ask(json.dumps({"cmd": "choose_program", "args": {
            "programId": 7, "firstName": "Ann", "lastName": "Lee",
            "recruiting": 34, "scouting": 33, "development": 33}})))
        if "ok" not in chosen:
            raise Failure(f"no program could be chosen: {chosen}")
        saves = json.loads(runner.ask('{"cmd":"list_saves"}'))["ok"]
        save_id = next(s["id"] for s in saves if s.get("name") == SAVE_NAME)
        reopen = json.dumps({"cmd": "open_save", "args": {"id": save_id}})
        path = os.path.join(data, "com.quennel.tovranepellmaw", "saves", save_id + ".sqlite")
        watch = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
        version = lambda: watch.execute("PRAGMA data_version").fetchone()[0]

        # The dump a run of refusals is compared with: taken after the first
        # refusal of the run, which the data version shows changed nothing.
        baseline = None
        seen = version()
        refusals_since = 0
        for n in range(1, opts.lines + 1):
            name = names[(n - 1) % len(names)] if n <= len(names) else rng.choice(names)
            line = bad_line(rng, name, table[name])
            where = f"line {n} (seed {opts.seed}): {line[:300]}"
            try:
                answer = json.loads(runner.ask(line))
            except Failure as failure:
                problems.append(f"{where}\n  {failure}")
                break
            except ValueError:
                problems.append(f"{where}\n  the answer is not JSON")
                continue
            for k in counts:
                counts[k] += k in answer
            if verbose and (name, "ok" in answer) not in shown:
                shown.add((name, "ok" in answer))
                print(f"{name}: {line[:160]} -> {json.dumps(answer)[:160]}")
            if "err" in answer:
                trouble = refusal_problem(answer["err"])
                if trouble:
                    problems.append(f"{where}\n  {trouble}: {answer['err']!r}")
                now = version()
                if now != seen:
                    problems.append(f"{where}\n  refused, yet the save changed: {answer['err']!r}")
                    seen, baseline, refusals_since = now, None, 0
                    continue
                refusals_since += 1
                if baseline is None:
                    baseline = save_dump(path)
                elif refusals_since % 50 == 0 or n == opts.lines:
                    if save_dump(path) != baseline:
                        problems.append(f"{where}\n  the dump differs after a run of refusals")
                        baseline = None
            elif "ok" in answer:
                # Accepted: whatever it did stands.
                if name in SESSION:
                    back = json.loads(runner.ask(reopen))
                    if "ok" not in back:
                        problems.append(f"{where}\n  the save no longer opens: {back}")
                        break
                seen, baseline, refusals_since = version(), None, 0
            else:
                problems.append(f"{where}\n  an answer neither ok nor err: {answer}")
            if len(problems) >= 20:
                break
        watch.close()
        if runner.proc.poll() is None:
            status = runner.close()
            if status != 0:
                problems.append(f"the runner exited with status {status}")
        sanitizer = re.search(r"(ERROR: \w+Sanitizer.*|runtime error:.*)", runner.stderr_text())
        if sanitizer:
            problems.append(f"a sanitizer report: {sanitizer.group(0)}")
    except Failure as failure:
        problems.append(str(failure))
    finally:
        if opts.keep:
            print(f"data folder kept: {data}")
        else:
            shutil.rmtree(data, ignore_errors=True)

    for p in problems:
        print(p)
    if problems:
        print(f"FAILED ({len(problems)} problems; replay with --seed {opts.seed} --lines {opts.lines})")
        return 1
    print(f"{opts.lines} lines of bad input: {counts['err']} refused, {counts['ok']} accepted; "
          "every refusal clear and harmless")
    return 0


if __name__ == "__main__":
    sys.exit(main())
