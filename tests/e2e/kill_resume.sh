#!/usr/bin/env bash
# A game killed at a random moment of play (SIGKILL: no quit, no last save, like a crash, a
# power cut or a phone's system ending it) comes back at the next start at most a few
# seconds of play behind, every card on the pile and with the face it had then.
#
# The play is a deal and then a draw or an undo every 0.4 s of play, each followed by a dump
# of the table, so the dumps of one uninterrupted run say what the table was after any
# number of moves. Each trial kills a run at a random moment, finds the last move whose dump
# was written, starts the game again and compares the resumed table with the uninterrupted
# run's table after as many moves as the resumed game counts.
#
# A kill that lands inside the writing of a save is the stored format's own matter (its
# crash tests kill saves at every point): such a trial must still come back consistent or
# not at all, and does not count towards the trials that must come back. Headless play runs
# many times faster than real play, so saves fill a large share of its time; the data lives
# on a memory file system when there is one, where a save is short (a kill is a kill there
# too).
set -uo pipefail
GAME="$1"
TRIALS="${2:-6}"
OUT=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$OUT"' EXIT
python3 - "$GAME" "$OUT" "$TRIALS" <<'CHECK'
import atexit, json, os, random, shutil, signal, subprocess, sys, tempfile, time

game, out, trials = sys.argv[1], sys.argv[2], int(sys.argv[3])
MOVE_TIME = 0.4   # seconds of play between two moves
LAG_LIMIT = 4.0   # seconds of play a resumed game may be behind (the save follows within 3)

def script(dumps):
    lines = ["wait 4.5", "option draw3 off", "deal random 7", "wait 2", "dump %s/0.json" % dumps]
    move = 0
    for _ in range(2):
        for command in ["stock"] * 24 + ["undo"] * 24:
            move += 1
            lines += [command, "wait %g" % MOVE_TIME, "dump %s/%d.json" % (dumps, move)]
    return "\n".join(lines) + "\n"

memory = "/dev/shm" if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK) else None
data_root = tempfile.mkdtemp(prefix="quenlow-kill-", dir=memory or out)
atexit.register(shutil.rmtree, data_root, True)

def start(name):
    folder = os.path.join(out, name)
    os.makedirs(os.path.join(folder, "dumps"))
    with open(os.path.join(folder, "play.txt"), "w") as f:
        f.write(script(os.path.join(folder, "dumps")))
    data = os.path.join(data_root, name)
    # Offline (the cloud a closed port): no daily bonus covers the table of a fresh folder.
    os.makedirs(data)
    with open(os.path.join(data, "settings.json"), "w") as f:
        f.write('{"databaseUrl": "http://127.0.0.1:9"}\n')
    process = subprocess.Popen([game, "--headless", "--data-dir", data, "--script", os.path.join(folder, "play.txt")],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return folder, data, process

def inside_a_save(log_path):
    with open(log_path) as f:
        lines = [line.strip() for line in f]
    starts = [i for i, line in enumerate(lines) if line == "Save start"]
    return bool(starts) and "Save End" not in lines[starts[-1]:]

def load(path):
    try:
        with open(path) as f:
            return json.load(f)
    except (OSError, ValueError):
        return None  # not written yet, or cut off by the kill

def table(dump):
    piles = dump["piles"]
    order = piles["tableau"] + piles["foundations"] + [piles["waste"], piles["stock"]]
    return [[(c["card"], c["isOpened"], round(c["x"], 1), round(c["y"], 1)) for c in pile] for pile in order]

# The uninterrupted run: the table after every number of moves.
reference_folder, _, process = start("reference")
while not os.path.exists(os.path.join(reference_folder, "dumps", "4.json")) and process.poll() is None:
    time.sleep(0.002)
began = time.monotonic()
if process.wait() != 0:
    sys.exit("the uninterrupted run failed")
length = time.monotonic() - began  # of the play after the fourth move
reference = {}
for name in os.listdir(os.path.join(reference_folder, "dumps")):
    dump = load(os.path.join(reference_folder, "dumps", name))
    reference[dump["steps"]] = dump

problems = []
rng = random.Random()
counted = attempts = 0
while counted < trials and attempts < 5 * trials:
    attempts += 1
    folder, data, process = start("trial%d" % attempts)
    dumps = os.path.join(folder, "dumps")
    # Some play first (a deal that has not been saved yet is no game to lose), then a kill
    # anywhere in what is left of the run.
    while not os.path.exists(os.path.join(dumps, "4.json")) and process.poll() is None:
        time.sleep(0.002)
    time.sleep(rng.uniform(0, length))
    process.send_signal(signal.SIGKILL)
    process.wait()
    made = max([int(n.split(".")[0]) for n in os.listdir(dumps) if load(os.path.join(dumps, n))] or [0])
    in_save = inside_a_save(os.path.join(data, "log.txt"))

    resume = os.path.join(folder, "resume.txt")
    with open(resume, "w") as f:
        f.write("wait 6\ndump %s/resumed.json\n" % folder)
    log = subprocess.run([game, "--headless", "--data-dir", data, "--script", resume],
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True).stderr
    resumed = load(os.path.join(folder, "resumed.json"))
    what = "trial %d (killed after move %d%s)" % (attempts, made, ", inside a save" if in_save else "")
    if not resumed:
        problems.append("%s: the resumed run wrote nothing" % what)
        continue
    if "Can't load previous game" in log:
        if in_save:
            print("%s: no game came back, as the stored format allows" % what)
            continue
        problems.append("%s: the game did not come back" % what)
        continue
    steps = resumed["steps"]
    print("%s: resumed at move %d" % (what, steps))
    if steps not in reference:
        problems.append("%s: move %d was never made" % (what, steps))
    elif table(resumed) != table(reference[steps]):
        problems.append("%s: the cards differ from the table after move %d" % (what, steps))
    if in_save:
        continue
    counted += 1
    if made - steps > LAG_LIMIT / MOVE_TIME:
        problems.append("%s: resumed at move %d, more than %g s behind" % (what, steps, LAG_LIMIT))
if counted < trials:
    problems.append("only %d of %d kills landed outside a save" % (counted, attempts))
if problems:
    print("\n".join(problems))
    sys.exit(1)
print("kill and resume: every killed game came back whole, at most %g s behind" % LAG_LIMIT)
CHECK
