"""Sums up a soak folder: outcomes per run count, and each crash record's
cause and fault line."""
import json
import sys
from collections import Counter
from pathlib import Path


def main():
    out = Path(sys.argv[1])
    results = []
    for f in sorted(out.glob("worker-*.jsonl")):
        worker = f.stem
        for line in f.read_text().splitlines():
            if line.startswith("{"):
                results.append((worker, json.loads(line)))
    outcomes = Counter(r["outcome"] for _, r in results)
    records = [(w, r) for w, r in results if r["records"]]
    n = len(results)
    print(f"soak: {n} runs in {out}")
    for name, what in (("clean", "ended with code 0"), ("code", "ended with another code"),
                       ("hang", "did not end (hang)"), ("step", "failed a session step")):
        print(f"  {what}: {outcomes[name]} / {n}")
    print(f"  runs with crash records: {len(records)} / {n}")
    print(f"  runs with heap messages: {sum(1 for _, r in results if r['heap_messages'])} / {n}")
    for w, r in results:
        if r["outcome"] != "clean" or r["records"] or r["heap_messages"]:
            print(f"  {w} run {r['run']}: {r['outcome']} {r['detail']}")
            for name in r["records"]:
                if not name.endswith(".txt"):
                    continue
                text = (out / w / f"run-{r['run']:03d}" / name).read_text(errors="replace")
                for line in text.splitlines():
                    if line.startswith(("cause:", "exception:", "access:", "  at ", "  [sp] ")):
                        print(f"    {line.strip()}")
                        if line.startswith("  [sp] "):
                            break
    notes = Counter(n for _, r in results for n in r.get("notes", []))
    for note, count in notes.items():
        print(f"  {note}: {count} / {n}")
    if results:
        seconds = sorted(r["seconds"] for _, r in results)
        print(f"  median session {seconds[len(seconds) // 2]} s")


if __name__ == "__main__":
    main()
