#!/usr/bin/env python3
"""Malformed arguments for every command of the table, through the runner, in
every phase of the year.

One career is played by commands, and the save is kept at each stop of the
year: the preseason, the regular season, a managed game under way, the season
review, the budget, the roster turnover, a recruiting week with a pitch under
way, signing day and development. The lines then visit these saves in turn,
each visit starting from the kept copy, so every command meets its arguments
in the phase where it works. Each line calls a command with arguments gone
wrong: a key missing, a value of the wrong type, a huge, negative or foreign
id, a long or odd text, null, extra keys, arguments that are not an object,
or arguments that are right (real ids of the save, well-formed records) but
for one value or one field. Every answer must come, the runner must stay up
and report nothing to its sanitizers, a refusal must be a human sentence, and
a refused command must change nothing in the save (the save's data version
checked after each refusal, and the save's dump compared over runs of
refusals).

Usage: bad_input.py <run-commands> [--lines N] [--seed S] [--keep]
N and S also come from BAD_INPUT_LINES and BAD_INPUT_SEED; a failure prints
the seed, the phase and the line so it can be replayed.
"""

import argparse
import hashlib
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
# Long enough for a week simmed by a command under the sanitizers, short
# enough to call a stuck command a hang; times the test script's time factor
# (4 when unset).
HANG_SECONDS = float(
    os.environ.get(
        "BAD_INPUT_HANG_SECONDS",
        120 * float(os.environ.get("TP_TEST_TIME_FACTOR") or "4"),
    )
)

# What a bare exception name or a library's own text looks like.
NOT_HUMAN = re.compile(
    r"^(std::|bad_|basic_string|vector|map::at|stoi|stol|stoll|stod|unordered_map)"
    r"|_M_|::_|what\(\)|^[A-Za-z_:]+$"
    # A lookup's own failure is the database's text, not the player's.
    r"|Query returned no rows|^database error"
)
# Commands that may leave the save the fuzzing works on when they succeed.
SESSION = {"create_save", "open_save", "close_save", "delete_save"}
# Commands whose right arguments would reach outside the runner (a file
# manager) or make a whole new world; they only ever get wrong ones.
NO_RIGHT_ARGS = {"open_folder", "show_universe_files", "create_save", "delete_save",
                 "open_save", "save_universe", "delete_universe", "import_universe"}

# The stops of the year, each with the commands that work there.
PHASES = [
    ("preseason", ["choose_program", "train", "training", "swap_slate", "swap_options",
                   "swap_opponent", "save_lineup", "reset_lineup", "auto_depth", "relist_player",
                   "set_league_rules", "realign", "spend_coach_points", "preseason_poll",
                   "season_preview", "game_preview", "schedule", "program_preview"]),
    ("regular_season", ["sim", "play_next_game", "set_managed", "game_day", "start_game",
                        "save_lineup", "auto_depth", "relist_player", "box_score",
                        "national_games", "week_notes", "rpi_moves", "home_week", "standings",
                        "standings_odds", "game_preview", "team_stats", "team_ranks"]),
    ("game_day", ["game_action", "game_sim", "game_day", "start_game", "box_score",
                  "set_managed", "sim"]),
    ("postseason_wrap", ["accept_offer", "accept_invite", "spend_coach_points", "rushmore_pick",
                         "rushmore_unpick", "rushmore", "rushmore_candidates",
                         "rushmore_carvings", "awards", "award_ceremony", "season_review",
                         "evaluation", "conference_summary", "conference_revenue_review",
                         "promotions", "mandate", "coach_history", "player_history"]),
    ("program_investment", ["set_allocation", "start_project", "renovate", "hire_coach",
                            "fire_coach", "budget", "coach_market", "allocation_forecast"]),
    ("roster_attrition", ["release_player", "roster", "player_profile", "position_board",
                          "player_ratings"]),
    ("recruiting", ["scout", "pitch_start", "pitch_play", "pitch_auto", "auto_recruit_week",
                    "favorite_recruit", "recruit", "recruits", "recruiting_state"]),
    ("signing", ["sign_recruits", "finish_signing", "recruiting_state", "recruit",
                 "favorite_recruit", "class_rankings"]),
    ("development", ["development_report", "class_rankings", "player_profile",
                     "player_history", "roster"]),
]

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

# Whole lines that are not a call: cut off, or a string left open to the end
# of the line. Each is refused in words, changing nothing, and echoes no
# more of itself than any other refusal does.
OPEN_STRING = "a" * 2_000_000
BROKEN_LINES = [
    '{"cmd": "schedule", "args": {"x": "' + OPEN_STRING,
    '{"cmd": "' + OPEN_STRING,
    '{"cmd": "schedule", "args": {"' + r"\u00e9" * 400_000,
    '{"cmd": "schedule", "args": {"x": "' + "é" * 1_000_000,
    '{"cmd": "schedule", "args": {"x": ' + "1" * 100_000,
    '{"cmd": "schedule", "args": {"x": [' + "[" * 300,
    '{"cmd": "schedule"',
    '{"cmd',
]
# The longest answer a broken line may get.
BROKEN_ANSWER_BYTES = 400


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
        return {rng.choice(["id", "x", "", "cmd", "programId", "kind"]): odd_value(rng, depth + 1)
                for _ in range(rng.randrange(3))}
    if kind == 8:
        return [rng.randint(-5, 10**9) for _ in range(rng.randrange(1, 300))]
    return str(rng.choice(NUMBERS))


def mutated(rng, value, depth=0):
    """A right value with one part gone wrong: a field dropped, added or
    replaced, an element replaced, or the value itself replaced."""
    if isinstance(value, dict) and value and depth < 4 and rng.random() < 0.8:
        out = dict(value)
        key = rng.choice(sorted(out))
        choice = rng.randrange(4)
        if choice == 0:
            del out[key]
        elif choice == 1:
            out[rng.choice(["extra", key.upper(), "kind", "id"])] = odd_value(rng)
        elif choice == 2:
            out[key] = odd_value(rng)
        else:
            out[key] = mutated(rng, out[key], depth + 1)
        return out
    if isinstance(value, list) and value and depth < 4 and rng.random() < 0.8:
        out = list(value)
        i = rng.randrange(len(out))
        choice = rng.randrange(4)
        if choice == 0:
            del out[i]
        elif choice == 1:
            out.insert(i, out[i])  # a duplicate
        elif choice == 2:
            out[i] = odd_value(rng)
        else:
            out[i] = mutated(rng, out[i], depth + 1)
        return out
    return odd_value(rng)


class Pools:
    """Right values for the arguments, read from one kept save."""

    def __init__(self, path, answers):
        db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
        one = lambda q: [r[0] for r in db.execute(q).fetchall()]
        game = db.execute("SELECT year, user_program_id, recruiting_week FROM game").fetchone()
        year, user, week = game[0], game[1] or 7, game[2] or 0
        self.year = year
        roster = one(f"SELECT id FROM players WHERE program_id = {user} AND status = 'rostered' "
                     "ORDER BY id LIMIT 12")
        recruits = one(f"SELECT id FROM players WHERE hs_class = {year} AND stars IS NOT NULL "
                       "ORDER BY national_rank, id LIMIT 8")
        coaches = one(f"SELECT id FROM coaches WHERE program_id = {user} ORDER BY id")
        free = one("SELECT id FROM coaches WHERE program_id IS NULL AND retired = 0 "
                   "ORDER BY id LIMIT 3")
        games = one(f"SELECT id FROM games WHERE year = {year} AND {user} IN (home_id, away_id) "
                    "ORDER BY home_runs IS NULL, id LIMIT 6")
        own_conf = one(f"SELECT conference_id FROM programs WHERE id = {user}")
        confs = own_conf + one("SELECT id FROM conferences ORDER BY id LIMIT 3")
        offers = one(f"SELECT program_id FROM job_offers WHERE year = {year}")
        invites = one(f"SELECT conference_id FROM conference_invites WHERE year = {year}")
        faces = one("SELECT player_id FROM rushmore_faces ORDER BY player_id LIMIT 4")
        db.close()
        programs = [user, 1, 7, 150] + offers
        players = roster + recruits[:2] + faces
        self.by_key = {
            "programId": programs, "rivalId": programs,
            "playerId": players, "replaceId": players + [None],
            "gameId": games or [1],
            "coachId": coaches + free,
            "recruitId": recruits or roster, "id": recruits or roster,
            "conferenceId": confs + invites,
            "year": [year, year - 1, None],
            "week": [1, 2, max(week, 1)],
            "recruitIds": [[r] for r in recruits[:3]] + [recruits[:2]],
            "card": [0, 1, 2, None],
            "development": [0, 1, 3, 50000, 150000], "recruiting": [0, 1, 2, 40000],
            "scouting": [0, 1, 2],
            "rating": [0, 1, 2, 5],
            "position": ["C", "SS", "CF", "SP", "RP", "1B"],
            "facility": ["stadium", "clubhouse", "indoor", "dev_center", "field"],
            "on": [True, False],
            "until": ["pause", "half", "end"],
            "pitching": [True, False],
            "stat": ["avg", "hr", "era", "k", "war"],
            "firstName": ["Ann"], "lastName": ["Lee"],
            "message": ["a fuzzed note"], "detail": ["a fuzzed detail"],
            "settings": [{"fullscreen": False, "reduce_motion": False}],
            "pick": [{"starter": None, "order": None},
                     {"starter": roster[0] if roster else 1, "order": None}],
            "span": [{"kind": "season", "year": year}, {"kind": "career"},
                     {"kind": "best_seasons"}, {"kind": "season", "year": year - 1}],
        }
        scopes = [{"kind": "national"}, {"kind": "program", "id": user},
                  {"kind": "conference", "id": (own_conf or [1])[0]}]
        self.by_command = {
            "sim": {"scope": ["day", "week", {"to_week": 2}, "round"]},
            "rushmore": {"scope": scopes},
            "leaders": {"scope": scopes},
            "leaderboard": {"scope": scopes},
        }
        p = players or [1]
        actions = [{"kind": "call", "call": c} for c in ("normal", "bunt", "steal", "walk")]
        actions += [{"kind": "staff"}, {"kind": "pitcher", "id": p[0]},
                    {"kind": "pinch_hit", "id": p[-1]}, {"kind": "pinch_run", "base": 1, "id": p[0]},
                    {"kind": "defense", "id": p[0], "out": p[-1]},
                    {"kind": "switch", "a": p[0], "b": p[-1]}]
        self.by_key["action"] = actions
        for key, value in answers.items():
            self.by_key.setdefault(key, []).append(value)

    def right(self, rng, name, key):
        """A right value for `key` of command `name`, or None when there is none."""
        values = self.by_command.get(name, {}).get(key) or self.by_key.get(key)
        if not values:
            return None
        return [rng.choice(values)]


def bad_line(rng, name, keys, pools):
    """One call of `name` whose arguments are wrong in some way."""
    right = (lambda k: pools.right(rng, name, k)) if name not in NO_RIGHT_ARGS else (lambda k: None)
    shape = rng.randrange(11)
    if shape == 0:
        # Arguments that are not an object at all.
        args = rng.choice([None, [], [1], 5, "x", True, -1])
        return json.dumps({"cmd": name, "args": args})
    if not keys:
        # A command without arguments runs whatever extra keys it gets (and
        # null stands for no arguments); only arguments that are not an
        # object refuse it, so keep to those.
        args = rng.choice([[], [None], 5, "x", False, -1.5])
        return json.dumps({"cmd": name, "args": args})
    args = {k: odd_value(rng) for k in keys}
    if shape == 1:
        del args[rng.choice(keys)]
    elif shape == 2:
        args = {}
    elif shape == 3:
        for _ in range(rng.randrange(1, 4)):
            args[rng.choice(["extra", "cmd", "args", "__proto__", "x" * 50])] = odd_value(rng)
    elif shape == 4:
        # A foreign or impossible id everywhere.
        args = {k: rng.choice([0, -1, 2**63 - 1, 999999999, -2**63]) for k in keys}
    elif shape == 5:
        # Keys named in another case, as an interface might send them.
        args = {k.lower() if k != k.lower() else k.upper(): odd_value(rng) for k in keys}
    elif shape >= 6:
        # Right values where the save has them, then one of them spoilt:
        # replaced, or its record with one field wrong; now and then none.
        for k in keys:
            value = right(k)
            if value is not None:
                args[k] = value[0]
        spoilt = rng.choice(keys)
        if shape in (6, 7):
            args[spoilt] = mutated(rng, args[spoilt])
        elif shape in (8, 9):
            args[spoilt] = odd_value(rng)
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

    def call(self, cmd, args=None):
        """A set-up step: it must be answered ok."""
        line = json.dumps({"cmd": cmd, "args": args} if args is not None else {"cmd": cmd})
        answer = json.loads(self.ask(line))
        if "ok" not in answer:
            raise Failure(f"the set-up step {line} was refused: {answer}")
        return answer["ok"]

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


def snapshot(path, to):
    """A consistent copy of the save, taken while the runner holds it; the
    same rows in the same pages give the same bytes."""
    source = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    target = sqlite3.connect(to)
    try:
        source.backup(target)
    finally:
        target.close()
        source.close()


def unchanged_since(path, snap):
    """Whether the save still holds what the snapshot holds: the same bytes,
    or else the same dump."""
    now = snap + ".now"
    if os.path.exists(now):
        os.remove(now)
    snapshot(path, now)
    with open(now, "rb") as a, open(snap, "rb") as b:
        if a.read() == b.read():
            return True
    return save_digest(now) == save_digest(snap)


def save_digest(path):
    """The save's whole dump as one digest."""
    if shutil.which("sqlite3"):
        dump = subprocess.run(["sqlite3", "-readonly", path, ".dump"], capture_output=True,
                              check=True).stdout
        return hashlib.md5(dump).hexdigest()
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        digest = hashlib.md5()
        for line in db.iterdump():
            digest.update(line.encode("utf-8", "surrogatepass"))
        return digest.hexdigest()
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


class Career:
    """The save played through the year by commands, kept at every stop."""

    def __init__(self, runner, data):
        self.runner = runner
        self.kept = {}
        self.answers = {}
        saves = os.path.join(data, "com.quennel.tovranepellmaw", "saves")
        self.runner.call("create_save", {"name": SAVE_NAME, "universe": None, "rules": None})
        self.runner.call("choose_program", {"programId": 7, "firstName": "Ann", "lastName": "Lee",
                                            "recruiting": 34, "scouting": 33, "development": 33})
        self.save_id = next(s["id"] for s in self.runner.call("list_saves")
                            if s.get("name") == SAVE_NAME)
        self.path = os.path.join(saves, self.save_id + ".sqlite")
        self.folder = os.path.join(data, "kept")
        os.makedirs(self.folder)

    def state(self):
        return self.runner.call("game_state")

    def keep(self, label):
        # Right records the read commands answer, for the commands that take them.
        lineup = self.runner.ask('{"cmd":"lineup"}')
        answers = {}
        try:
            card = json.loads(lineup)["ok"]["card"]
            answers = {"card": card, "order": card["order"]}
        except (KeyError, TypeError, ValueError):
            pass
        rules = json.loads(self.runner.ask('{"cmd":"league_rules"}'))
        if "ok" in rules:
            answers["rules"] = rules["ok"]
        self.runner.call("close_save")
        copy = os.path.join(self.folder, label + ".sqlite")
        shutil.copyfile(self.path, copy)
        self.kept[label] = copy
        self.answers[label] = answers
        self.reopen()

    def reopen(self):
        self.runner.call("open_save", {"id": self.save_id})

    def play(self, phases):
        r = self.runner
        self.keep("preseason")
        r.call("advance")
        r.call("sim", {"scope": {"to_week": 3}})
        self.keep("regular_season")
        r.call("play_next_game")
        r.call("start_game", {"pick": {"starter": None, "order": None}})
        r.call("game_action", {"action": {"kind": "call", "call": "normal"}})
        self.keep("game_day")
        r.call("game_sim", {"until": "end"})
        r.call("sim", {"scope": "phase"})
        r.call("advance")
        r.call("sim", {"scope": "phase"})
        r.call("advance")
        self.keep("postseason_wrap")
        if not self.state()["can_advance"]:
            # A fired coach takes the first job offered.
            offers = r.call("evaluation")["offers"]
            r.call("accept_offer", {"programId": offers[0]["program_id"]})
        r.call("advance")
        self.keep("program_investment")
        r.call("advance")
        self.keep("roster_attrition")
        r.call("advance")
        self.keep("recruiting")
        # The staff recruits for the user, so that he leads recruits on
        # signing day.
        while self.state()["recruiting_week"] < 5:
            r.call("auto_recruit_week")
            r.call("end_recruiting_week")
            if self.state()["recruiting_week"] == 6:
                break
        if self.state()["recruiting_week"] == 5:
            self.keep("signing")
            r.call("finish_signing")
        r.call("advance")
        r.call("advance")
        self.keep("development")
        return [p for p in phases if p[0] in self.kept]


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
    by_phase = {}
    shown = set()
    verbose = os.environ.get("BAD_INPUT_VERBOSE")
    runner = None
    try:
        runner = Runner(opts.runner, data)
        career = Career(runner, data)
        phases = career.play(PHASES)
        missing = [p[0] for p in PHASES if p not in phases]
        if missing:
            print(f"not reached this time: {', '.join(missing)}")
        path = career.path
        pools = {label: Pools(career.kept[label], career.answers[label]) for label, _ in phases}

        # The broken lines, on the save as the career left it.
        watch = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
        try:
            version = lambda: watch.execute("PRAGMA data_version").fetchone()[0]
            seen = version()
            for line in BROKEN_LINES:
                where = f"the broken line {line[:60]!r}… of {len(line)} characters"
                text = runner.ask(line)
                answer = json.loads(text)
                if "err" not in answer:
                    problems.append(f"{where}\n  not refused: {text[:300]}")
                    continue
                trouble = refusal_problem(answer["err"])
                if trouble:
                    problems.append(f"{where}\n  {trouble}: {answer['err'][:300]!r}")
                if len(text.encode("utf-8")) > BROKEN_ANSWER_BYTES:
                    problems.append(f"{where}\n  answered in {len(text)} characters: {text[:300]}")
                if version() != seen:
                    problems.append(f"{where}\n  refused, yet the save changed")
                    seen = version()
        finally:
            watch.close()

        # The visits: every command once in the first one; then each stop in
        # turn, its first visit calling each of the stop's own commands once,
        # and the lines left shared evenly among the stops, mostly calling
        # each stop's own commands, at most 500 to a visit.
        plan = [(phases[0], names)]
        own = [[n for n in phase[1] if n in table] for phase in phases]
        left = max(0, opts.lines - len(names) - sum(len(o) for o in own))
        shares = [left // len(phases) + (i < left % len(phases)) for i in range(len(phases))]
        first = True
        while first or any(shares):
            for i, phase in enumerate(phases):
                count = min(500, shares[i])
                shares[i] -= count
                calls = [rng.choice(phase[1]) if rng.random() < 0.6 else rng.choice(names)
                         for _ in range(count)]
                if first:
                    calls = own[i] + calls
                if calls:
                    plan.append((phase, calls))
            first = False

        n = 0
        watch = None
        for (label, _), calls in plan:
            if n >= opts.lines or len(problems) >= 20:
                break
            # The visit starts from the kept copy of its stop.
            if watch is not None:
                watch.close()
            runner.call("close_save")
            for suffix in ("-wal", "-shm"):
                if os.path.exists(path + suffix):
                    os.remove(path + suffix)
            shutil.copyfile(career.kept[label], path)
            career.reopen()
            here = pools[label]
            if label == "recruiting":
                # A pitch under way, for the commands that play one on.
                coach = here.by_key["coachId"][0]
                for recruit in here.by_key["recruitId"]:
                    started = json.loads(runner.ask(json.dumps(
                        {"cmd": "pitch_start", "args": {"recruitId": recruit, "coachId": coach}})))
                    if "ok" in started:
                        break
            watch = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
            version = lambda: watch.execute("PRAGMA data_version").fetchone()[0]
            seen = version()
            # The snapshot a run of refusals is compared with, every so many
            # refusals and at the end of the visit: taken at the run's first
            # refusal, which the data version shows changed nothing, and
            # dropped when a command is accepted.
            snap = os.path.join(data, "snapshot.sqlite")
            baseline = False
            refusals = 0
            for name in calls[:opts.lines - n]:
                n += 1
                if n % 5000 == 0:
                    print(f"line {n}: {counts['err']} refused, {counts['ok']} accepted, "
                          f"{len(problems)} problems so far", flush=True)
                line = bad_line(rng, name, table[name], here)
                where = f"line {n} in {label} (seed {opts.seed}): {line[:300]}"
                try:
                    answer = json.loads(runner.ask(line))
                except Failure as failure:
                    problems.append(f"{where}\n  {failure}")
                    raise
                except ValueError:
                    problems.append(f"{where}\n  the answer is not JSON")
                    continue
                for k in counts:
                    counts[k] += k in answer
                tally = by_phase.setdefault(label, {"ok": 0, "err": 0})
                for k in tally:
                    tally[k] += k in answer
                if verbose and (name, label, "ok" in answer) not in shown:
                    shown.add((name, label, "ok" in answer))
                    print(f"{label} {name}: {line[:160]} -> {json.dumps(answer)[:160]}")
                if "err" in answer:
                    trouble = refusal_problem(answer["err"])
                    if trouble:
                        problems.append(f"{where}\n  {trouble}: {answer['err']!r}")
                    now = version()
                    if now != seen:
                        problems.append(f"{where}\n  refused, yet the save changed: {answer['err']!r}")
                        seen, baseline = now, False
                        continue
                    if not baseline:
                        if os.path.exists(snap):
                            os.remove(snap)
                        snapshot(path, snap)
                        baseline, refusals = True, 0
                    refusals += 1
                    if refusals % 100 == 0 and not unchanged_since(path, snap):
                        problems.append(f"{where}\n  the save differs after a run of refusals")
                        baseline = False
                elif "ok" in answer:
                    # Accepted: whatever it did stands.
                    if name in SESSION:
                        back = json.loads(runner.ask(json.dumps(
                            {"cmd": "open_save", "args": {"id": career.save_id}})))
                        if "ok" not in back:
                            problems.append(f"{where}\n  the save no longer opens: {back}")
                            raise Failure("the save is lost")
                    seen, baseline = version(), False
                else:
                    problems.append(f"{where}\n  an answer neither ok nor err: {answer}")
                if len(problems) >= 20:
                    break
            if baseline and not unchanged_since(path, snap):
                problems.append(f"the visit to {label} ending at line {n} (seed {opts.seed}): "
                                "the save differs after a run of refusals")
        if watch is not None:
            watch.close()
    except Failure as failure:
        if not problems or str(failure) not in problems[-1]:
            problems.append(str(failure))
    finally:
        if runner is not None:
            if runner.proc.poll() is None:
                status = runner.close()
                if status != 0:
                    problems.append(f"the runner exited with status {status}")
            sanitizer = re.search(r"(ERROR: \w+Sanitizer.*|runtime error:.*)", runner.stderr_text())
            if sanitizer:
                problems.append(f"a sanitizer report: {sanitizer.group(0)}")
        if opts.keep:
            print(f"data folder kept: {data}")
        else:
            shutil.rmtree(data, ignore_errors=True)

    for p in problems:
        print(p)
    if problems:
        print(f"FAILED ({len(problems)} problems; replay with --seed {opts.seed} --lines {opts.lines})")
        return 1
    phases_seen = ", ".join(f"{label} {t['err'] + t['ok']}" for label, t in by_phase.items())
    print(f"{opts.lines} lines of bad input ({phases_seen}): {counts['err']} refused, "
          f"{counts['ok']} accepted; every refusal clear and harmless")
    return 0


if __name__ == "__main__":
    sys.exit(main())
