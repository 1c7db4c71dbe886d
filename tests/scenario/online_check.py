"""The game's online extras, played whole: the real game binary, headless, against a server this
check runs on loopback (the network tests' server, on a port the system chooses) through
--online-base.

    online_check.py GAME SCRIPTS_FOLDER SERVER_SCRIPT SCRATCH_FOLDER ARTIFACTS_FOLDER

1. A first run pays each social button once and shows the promotion from its cache on the
   second menu visit; its prize is paid once. A second run on the same data folder pays
   nothing more and never shows the promotion again.
2. Hostile documents (links that are no https pages, a picture name that climbs out of the
   cache folder, ids that are no names) are refused with the game's log lines, nothing is
   written outside the data folder's CrossCache, and no setting of the game changes.
3. Ids that spell the game's own settings, and rewards below zero or past any sane prize,
   change only the promotion's own keys, and pay a clamped prize.
4. With no server at all the menu still starts and says why there is nothing to show.
5. An https mirror on loopback is trusted through --ca-file, and refused without it: the
   game checks the certificate of every server it reads.

Every run of the game has a time limit, and so does the check as a whole; the server ends with
the check.
"""

import importlib.util
import json
import os
import shutil
import sqlite3
import ssl
import struct
import subprocess
import sys
import threading
import time
import zlib

GAME, SCRIPTS, SERVER_SCRIPT, SCRATCH, ARTIFACTS = (os.path.abspath(a) for a in sys.argv[1:6])
RUN_SECONDS = 240
# The gifts and the promotion draw from a stream of their own, seeded by the run's seed: under
# this one the gifts' draw on the second menu visit of a run is not the 2 that keeps the
# promotion away.
SEED = "2"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAILED: " + message, flush=True)


def load_server_module():
    found = importlib.util.spec_from_file_location("loopback_server", SERVER_SCRIPT)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def start_server(folder, secure=False):
    """The server on a port of loopback; with `secure`, https under a certificate made for this
    run, returned with the certificate's file."""
    module = load_server_module()
    server = module.Server(("127.0.0.1", 0), module.Handler)
    server.folder = folder
    certificate = None
    if secure:
        openssl = shutil.which("openssl")
        check(openssl is not None, "no openssl command to make the mirror's certificate")
        key, certificate = module.make_certificate(folder, openssl)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(certificate, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    server.base = "%s://127.0.0.1:%d" % ("https" if secure else "http", server.server_address[1])
    threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.1}, daemon=True).start()
    return (server, certificate) if secure else server


def png(width, height, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b"")


def promotion_picture():
    """The art of a made-up game, "Harbor Hopper": a sunset sky, a sun, the sea and a little boat."""
    width, height = 520, 240

    def pixel(x, y):
        horizon = 150
        # The boat: a sail over a hull that sits on the water.
        if 60 <= y < 140 and 200 <= x <= 200 + (y - 60) * 0.7:
            return (245, 245, 240)
        if 140 <= y <= 164 and 150 + (y - 140) <= x <= 270 - (y - 140):
            return (120, 60, 40)
        if (x - 380) ** 2 + (y - 95) ** 2 < 38 ** 2:
            return (255, 214, 90)
        if y < horizon:
            t = y / horizon
            return (int(250 - 60 * t), int(120 + 70 * t), int(90 + 100 * t))
        wave = 8 if (x // 24 + y // 10) % 2 else 0
        return (20 + wave, 90 + wave, 150 + wave)

    return png(width, height, pixel)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data if isinstance(data, bytes) else data.encode())


def requests(folder, path):
    try:
        with open(os.path.join(folder, "requests.log")) as log:
            return sum(1 for line in log if line.rstrip("\n") == path)
    except FileNotFoundError:
        return 0


def run_game(name, script, data_dir, base, extra=()):
    command = [GAME, "--headless", "--seed", SEED, "--data-dir", data_dir, "--online-base", base,
               "--script", os.path.join(SCRIPTS, script), *extra]
    started = time.monotonic()
    done = subprocess.run(command, cwd=SCRATCH, capture_output=True, text=True, timeout=RUN_SECONDS)
    print("== %s: %s (%.1f s, status %d)" % (name, script, time.monotonic() - started, done.returncode))
    print(done.stdout[-3000:])
    print(done.stderr[-6000:], flush=True)
    check(done.returncode == 0, "%s: the game ended with status %d" % (name, done.returncode))
    return done


RECORD_PREFIX = "parkline/"


def settings(data_dir):
    """Every stored setting: key -> (type, value)."""
    connection = sqlite3.connect(os.path.join(data_dir, "settings.db"))
    try:
        return {key: (kind, value) for key, value, kind in
                connection.execute("SELECT key, value, typeof(value) FROM settings")}
    finally:
        connection.close()


def seed_settings(data_dir, values):
    os.makedirs(data_dir, exist_ok=True)
    connection = sqlite3.connect(os.path.join(data_dir, "settings.db"))
    connection.execute("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
    connection.executemany("INSERT OR REPLACE INTO settings VALUES(?, ?)", values.items())
    connection.commit()
    connection.close()


def game_settings(data_dir):
    """The settings the game keeps, records left out: a record is written anew (a fresh salt) at
    every save point, so its stored text changes even when what it holds does not. Records live
    under the fixed key prefix "parkline", whatever the folder."""
    return {key: value for key, value in settings(data_dir).items() if not key.startswith(RECORD_PREFIX)}


def files_under(folder):
    found = set()
    for root, _, names in os.walk(folder):
        for name in names:
            found.add(os.path.relpath(os.path.join(root, name), folder))
    return found


def last_state(output):
    states = [json.loads(line) for line in output.splitlines() if line.startswith('{"scene"')]
    return states[-1] if states else {}


def main():
    deadline = time.monotonic() + 900
    shutil.rmtree(SCRATCH, ignore_errors=True)
    os.makedirs(ARTIFACTS, exist_ok=True)
    serving = os.path.join(SCRATCH, "server")
    site = os.path.join(serving, "site")
    os.makedirs(site)
    server = start_server(serving)
    base = server.base

    links = {"facebook": "https://social.parklinegame.com/facebook",
             "youtube": "https://social.parklinegame.com/youtube",
             "instagram": "https://social.parklinegame.com/instagram",
             "privacyPolicy": "https://parklinegame.com/legal/privacy"}
    promotion = {"showPromo": True, "id": "harborHopper", "name": "harbor-hopper",
                 "playStoreID": "https://store.parklinegame.com/harbor-hopper", "appStoreID": "",
                 "btnText": "Play Harbor Hopper", "isReward": True, "rewardAmount": 500,
                 "image": base + "/pictures/harbor-hopper.png"}
    write(os.path.join(site, "online/links.json"), json.dumps(links))
    write(os.path.join(site, "online/crosspromotion.json"), json.dumps(promotion))
    write(os.path.join(site, "pictures/harbor-hopper.png"), promotion_picture())

    # 1. Two runs on one data folder.
    player = os.path.join(SCRATCH, "player")
    first = run_game("first run", "online_first_run.txt", player, base)
    check("Init links" in first.stderr, "the link download did not start")
    check("Initilize Cross Promotion..." in first.stderr, "the promotion download did not start")
    check(requests(serving, "/pictures/harbor-hopper.png") == 1,
          "the picture was fetched %d times, not once" % requests(serving, "/pictures/harbor-hopper.png"))
    check(requests(serving, "/online/crosspromotion.json") == 2, "the promotion document was not asked at each visit")
    check(os.path.isfile(os.path.join(player, "CrossCache", "harbor-hopper.jpg")), "the picture was not cached")
    check("link: could not open https://store.parklinegame.com/harbor-hopper" in first.stderr,
          "the store button did not hand its page to the link opener")
    for picture in ("online-gifts.png", "online-promotion.png", "online-promotion-reward.png"):
        if os.path.isfile(os.path.join(SCRATCH, picture)):
            shutil.copy(os.path.join(SCRATCH, picture), os.path.join(ARTIFACTS, picture))
    stored = settings(player)
    for key in ("facebook", "youtube", "instagram"):
        check(stored.get(key) == ("integer", 1), "%s is stored as %r" % (key, stored.get(key)))
    check(stored.get("crossPromotion/harborHopper") == ("integer", 1), "the promotion's answer is not stored")
    check("harborHopper" not in stored, "the answer went to the bare id")

    second = run_game("second run", "online_second_run.txt", player, base)
    check(last_state(second.stdout).get("coins") == 6500, "the second run ended with other coins than 6500")
    check(requests(serving, "/pictures/harbor-hopper.png") == 1, "the cached picture was fetched again")

    # 2. Hostile documents, on a folder whose settings were first made by a harmless run.
    hostile = os.path.join(SCRATCH, "hostile")
    write(os.path.join(site, "online/links.json"), json.dumps({"facebook": "https://social.parklinegame.com/facebook"}))
    write(os.path.join(site, "online/crosspromotion.json"), json.dumps({"showPromo": False}))
    run_game("hostile, before", "online_two_visits.txt", hostile, base)
    settings_before = game_settings(hostile)
    keys_before = set(settings(hostile))
    files_before = files_under(SCRATCH)
    cases = [
        ("a picture name climbing out", dict(promotion, name="../../../escaped"), "escaped.jpg"),
        ("an absolute picture name", dict(promotion, name=os.path.join(SCRATCH, "absolute")), "absolute.jpg"),
        ("an id climbing out", dict(promotion, id="../../gdpr"), None),
        ("an id spelling a record", dict(promotion, id=RECORD_PREFIX + "Z2FtZSBkYXRh"), None),
    ]
    hostile_links = {"facebook": "javascript:alert(1)", "youtube": "http://social.parklinegame.com/youtube",
                     "instagram": "file:///etc/passwd", "privacyPolicy": ""}
    write(os.path.join(site, "online/links.json"), json.dumps(hostile_links))
    for name, document, stray in cases:
        write(os.path.join(site, "online/crosspromotion.json"), json.dumps(document))
        done = run_game("hostile: " + name, "online_two_visits.txt", hostile, base)
        check(done.stderr.count("warning: Cannot serialize json to object") == 2,
              name + ": the document was not refused at both visits")
        check(done.stderr.count('warning: Links: "') == 8, name + ": the hostile links were not all refused")
        state = last_state(done.stdout)
        check(state.get("links", {}).get("facebook") == "https://www.facebook.com/parklinegame",
              name + ": a hostile link replaced the built-in one")
        check(state.get("coins") == 0, name + ": the coins changed")
        check(game_settings(hostile) == settings_before, name + ": a setting of the game changed")
        check(set(settings(hostile)) == keys_before, name + ": a setting was added or removed")
        check(files_under(SCRATCH) - files_before <= {"server/requests.log"}, name + ": a file was written: %s"
              % sorted(files_under(SCRATCH) - files_before))
        if stray:
            check(not any(f.endswith(stray) for f in files_under(SCRATCH)), name + ": the picture left its folder")
    check(not os.path.exists(os.path.join(hostile, "CrossCache")), "a refused document made the cache folder")

    # 3. Ids that spell the game's own settings, and rewards out of bounds.
    keys = os.path.join(SCRATCH, "keys")
    seed_settings(keys, {"gdpr": 1, "language": 0, "localization": "English"})
    write(os.path.join(site, "online/links.json"), json.dumps(links))
    for game_id in ("gdpr", "language"):
        write(os.path.join(site, "online/crosspromotion.json"), json.dumps(dict(promotion, id=game_id)))
        run_game("the id " + game_id, "online_close_promotion.txt", keys, base)
        stored = settings(keys)
        check(stored.get("gdpr") == ("integer", 1), "the id %s changed gdpr to %r" % (game_id, stored.get("gdpr")))
        check(stored.get("language") == ("integer", 0), "the id %s changed language" % game_id)
        check(stored.get("crossPromotion/" + game_id) == ("integer", 2), "the answer to %s is not in its own key" % game_id)
    for game_id, reward, paid in (("belowZero", -5000, 0), ("enormous", 10 ** 15, 1000000)):
        write(os.path.join(site, "online/crosspromotion.json"),
              json.dumps(dict(promotion, id=game_id, rewardAmount=reward)))
        rewards = os.path.join(SCRATCH, "reward-" + game_id)
        done = run_game("a reward of %d" % reward, "online_store_prize.txt", rewards, base)
        check(last_state(done.stdout).get("coins") == paid,
              "a reward of %d paid %r, not %d" % (reward, last_state(done.stdout).get("coins"), paid))

    # 4. No server: a closed port of loopback.
    nobody = os.path.join(SCRATCH, "nobody")
    probe = __import__("socket").socket()
    probe.bind(("127.0.0.1", 0))
    closed = "http://127.0.0.1:%d" % probe.getsockname()[1]
    probe.close()
    done = run_game("no server", "online_two_visits.txt", nobody, closed)
    check("warning: Load json file error: " in done.stderr, "no server: the promotion's failure was not logged")
    check(last_state(done.stdout).get("links", {}).get("youtube") == "https://www.youtube.com/@parklinegame",
          "no server: the links are not the built-in ones")
    check(not os.path.exists(os.path.join(nobody, "CrossCache")), "no server: a cache folder was made")

    # 5. An https mirror of one's own.
    mirror_site = os.path.join(SCRATCH, "mirror-server", "site")
    os.makedirs(mirror_site)
    secure, certificate = start_server(os.path.dirname(mirror_site), secure=True)
    write(os.path.join(mirror_site, "online/links.json"), json.dumps(links))
    write(os.path.join(mirror_site, "online/crosspromotion.json"),
          json.dumps(dict(promotion, image=secure.base + "/pictures/harbor-hopper.png")))
    write(os.path.join(mirror_site, "pictures/harbor-hopper.png"), promotion_picture())
    trusted = os.path.join(SCRATCH, "mirror")
    done = run_game("https mirror", "online_two_visits.txt", trusted, secure.base, ["--ca-file", certificate])
    check(last_state(done.stdout).get("links", {}).get("facebook") == links["facebook"],
          "https mirror: the links did not come from it")
    check(os.path.isfile(os.path.join(trusted, "CrossCache", "harbor-hopper.jpg")),
          "https mirror: the promotion's picture was not cached")
    untrusted = os.path.join(SCRATCH, "mirror-untrusted")
    done = run_game("https mirror without its certificate", "online_two_visits.txt", untrusted, secure.base)
    check("warning: Load json file error: " in done.stderr,
          "https mirror without its certificate: the promotion was not refused")
    check(last_state(done.stdout).get("links", {}).get("facebook") == "https://www.facebook.com/parklinegame",
          "https mirror without its certificate: its links were taken")
    check(not os.path.exists(os.path.join(untrusted, "CrossCache")),
          "https mirror without its certificate: a picture was cached")
    secure.shutdown()

    server.shutdown()
    check(time.monotonic() < deadline, "the check took longer than its time limit")
    if failures:
        print("%d failures" % len(failures))
        return 1
    shutil.rmtree(SCRATCH, ignore_errors=True)
    print("online check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
