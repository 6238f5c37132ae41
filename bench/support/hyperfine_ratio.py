#!/usr/bin/env python3
"""Reads hyperfine JSON exports (one per round, two commands each: the baseline first) and
prints each round's medians and their ratio, then the range of the ratios over the rounds.

    hyperfine_ratio.py LABEL GOAL ROUND.json...
Exits 1 when the median ratio of the rounds is above GOAL (0 for no goal)."""
import json
import statistics
import sys


def main():
    label, goal, files = sys.argv[1], float(sys.argv[2]), sys.argv[3:]
    ratios = []
    for name in files:
        with open(name) as f:
            results = json.load(f)["results"]
        base = statistics.median(results[0]["times"]) * 1000
        run = statistics.median(results[1]["times"]) * 1000
        ratios.append(run / base)
        print(f"  {label}: baseline {base:8.2f} ms  measured {run:8.2f} ms  ratio {run / base:5.2f}")
    middle = statistics.median(ratios)
    verdict = "" if goal <= 0 else (" (goal <= %.2f: %s)" % (goal, "met" if middle <= goal else "not met"))
    print(f"{label}: ratio {min(ratios):.2f}-{max(ratios):.2f} over {len(ratios)} rounds, "
          f"median {middle:.2f}{verdict}")
    return 1 if goal > 0 and middle > goal else 0


if __name__ == "__main__":
    sys.exit(main())
